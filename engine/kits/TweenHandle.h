#pragma once

#include "engine/kits/Ease.h"

#include <functional>
#include <memory>

namespace engine {

struct TweenState;

// Shapes a tween after it is made: Tween::moveTo(t, p, 1).ease(Ease::OutQuad).delay(0.5f).
// A handle to an ended tween does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : m_state(std::move(state)) {}

    TweenHandle& ease(Ease kind);
    // Seconds to wait before starting; the start values are read when it ends.
    TweenHandle& delay(float seconds);
    // Runs on real time, also while the time scale is 0.
    TweenHandle& ignoreTimeScale(bool ignore = true);
    // After the end value is applied. Not called for a cancelled tween or a destroyed target.
    TweenHandle& onComplete(std::function<void()> callback);

    // Stops it where it is.
    void cancel();
    bool isActive() const;

private:
    std::weak_ptr<TweenState> m_state;
};

} // namespace engine
