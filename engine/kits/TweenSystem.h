#pragma once

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/kits/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

// One running tween. Made by the Tween functions, driven by the TweenSystem.
struct TweenState {
    Ref<Component> target; // when set, the tween ends silently once it reads empty
    bool hasTarget = false;
    std::function<void()> capture;    // reads the start values
    std::function<void(float)> apply; // the eased fraction; 1 sets the end value exactly
    std::function<void()> onComplete;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;

    float waited = 0.0f;
    float elapsed = 0.0f;
    bool fresh = true;    // not updated yet
    bool started = false; // delay over, start values read
    bool done = false;
};

// Runs the tweens in creation order at the animation moment of the frame.
// A tween's first update reads no time: it only waits out a zero delay,
// reads its start values and applies its start (a zero-duration tween its
// end), so a tween made during a frame acts at this frame's update and its
// duration counts from then. Tweens made during the update (from a
// completion callback) first update in the next frame.
class TweenSystem : public System {
public:
    void animate(World& world, float delta) override;

    std::shared_ptr<TweenState> add(TweenState state);
    // Tweens not yet ended.
    std::size_t activeCount() const;

private:
    void advance(World& world, TweenState& tween, float step);

    std::vector<std::shared_ptr<TweenState>> m_tweens;
};

} // namespace engine
