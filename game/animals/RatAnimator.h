#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace veradell::game {

// Hands a speed to an animation's "Speed", for scene events to call.
class RatAnimator : public engine::ComponentOf<RatAnimator> {
public:
    engine::Ref<engine::AnimationController> anim;

    void SetMoveSpeed(float speed);
};

} // namespace veradell::game
