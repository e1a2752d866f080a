#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace veradell::game {

class Character;

// Passes the motor's speeds and ground contact to the model's animation
// controller each frame, and fires "Jump" while a player is off the ground.
class CharacterAnimator : public engine::ComponentOf<CharacterAnimator> {
public:
    // Parameter ids, computed once.
    static constexpr int HorizontalSpeed = engine::AnimationController::parameterId("HorizontalSpeed");
    static constexpr int VerticalSpeed = engine::AnimationController::parameterId("VerticalSpeed");
    static constexpr int IsGrounded = engine::AnimationController::parameterId("IsGrounded");
    static constexpr int IdleThinking = engine::AnimationController::parameterId("IdleThinking");
    static constexpr int IdleRejected = engine::AnimationController::parameterId("IdleRejected");
    static constexpr int Jump = engine::AnimationController::parameterId("Jump");

    engine::Ref<engine::AnimationController> animator;
    engine::Ref<::veradell::game::Character> character; // on the same object; found at creation
    bool isInit = false;

    void describe(engine::FieldWriter& out) const override;
    void onCreate() override;
    void onFrame() override;
};

} // namespace veradell::game
