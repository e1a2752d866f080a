#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace veradell::game {

// Relays an animation event placed at the end of a clip to the callbacks the
// scene wired.
class AnimationEvent : public engine::ComponentOf<AnimationEvent> {
public:
    using AnimationEvents = std::vector<std::function<void()>>;

    AnimationEvents OnEventFinish;

    // Calls every callback in list order; one that throws is logged and the
    // rest still run.
    void onAnimationFinish();
};

} // namespace veradell::game
