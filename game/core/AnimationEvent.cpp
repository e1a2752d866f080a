/*
 * Runs a copy of the wired callbacks, so one that changes OnEventFinish cannot disturb the loop.
 */
#include "game/core/AnimationEvent.h"

#include "engine/core/World.h"

namespace veradell::game {

void AnimationEvent::onAnimationFinish() {
    const AnimationEvents callbacks = OnEventFinish;
    for (const auto& callback : callbacks)
        if (callback) world().guarded(*this, "OnEventFinish", callback);
}

} // namespace veradell::game
