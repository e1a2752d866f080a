/*
 * Changes a tween through a weak pointer to the state that TweenSystem owns, so once that state is
 * released the setters change nothing and still return the handle for chaining.
 */
#include "engine/kits/TweenHandle.h"

#include "engine/kits/TweenSystem.h"

#include <algorithm>

namespace engine {

TweenHandle& TweenHandle::ease(Ease kind) {
    if (auto s = m_state.lock()) s->ease = kind;
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    if (auto s = m_state.lock()) s->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle& TweenHandle::ignoreTimeScale(bool ignore) {
    if (auto s = m_state.lock()) s->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    if (auto s = m_state.lock()) s->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::cancel() {
    // Only marks the state; TweenSystem::animate skips it and drops it later.
    if (auto s = m_state.lock()) s->done = true;
}

bool TweenHandle::isActive() const {
    auto s = m_state.lock();
    return s && !s->done;
}

} // namespace engine
