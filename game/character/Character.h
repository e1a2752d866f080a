#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/character/GravitySettings.h"
#include "game/character/GroundedCharacterState.h"
#include "game/character/ICharacterState.h"
#include "game/character/MovementSettings.h"
#include "game/character/RotationSettings.h"
#include "game/core/CharacterGenere.h"

#include <optional>

namespace veradell::game {

class PlayerUserActions;

// The third-person motor of a humanoid model. Each frame it ticks its motion
// state (grounded, jumping, in the air), brings the horizontal speed towards
// the target speed, turns the body towards the motion and moves the capsule.
// The movement driver sets the move vector and the control rotation; other
// parts stop the character by zeroing the move vector and disabling this.
class Character : public engine::ComponentOf<Character> {
public:
    bool isPlayer = false;                 // only player models take input-driven moves and jumps
    bool isOnSelector = false;             // standing on the character-creator stage: no turning
    engine::Ref<PlayerUserActions> player; // on the same object; found at start
    ::veradell::game::MovementSettings movementSettings;
    ::veradell::game::GravitySettings gravitySettings;
    ::veradell::game::RotationSettings rotationSettings;
    engine::Vec3 moveVector;                          // world space; unit length after a normal move
    engine::Quat controlRotation;                     // the camera-driven view rotation
    engine::Ref<engine::CharacterCapsule> controller; // on the same object; found at creation
    bool isWalking = false;
    bool isJogging = false;
    bool isSprinting = false;
    float maxHorizontalSpeed = 0.0f; // the speed a full-length move asks for under the gait
    float targetHorizontalSpeed = 0.0f;
    float currentHorizontalSpeed = 0.0f;
    float currentVerticalSpeed = 0.0f;
    bool isSwimming = false; // inside a trigger volume tagged "Water"
    engine::Ref<engine::SceneObject> HairBase;
    engine::Ref<engine::SceneObject> HatBase;
    engine::Ref<engine::SceneObject> BagBase;
    engine::Ref<engine::SceneObject> currentHat;
    engine::Ref<engine::SceneObject> currentHair;
    engine::Ref<engine::SceneObject> currentBag;
    CharacterGenere Genere = CharacterGenere::Boy;

    // For player models: picks the target speed from the input's length and
    // keeps its direction. A zero input keeps the old direction, so the
    // character glides to a halt along it.
    void MoveVector(engine::Vec3 value);
    // The same for models that are not players; returns the move vector.
    engine::Vec3 Move(engine::Vec3 e);
    void ControlRotation(engine::Quat value);

    // Setting a gait makes it the only one and takes its speed; clearing the
    // walk or jog flag changes nothing else, so the next grounded frame falls
    // back to jogging when no gait is left.
    bool IsWalking() const { return isWalking; }
    void IsWalking(bool value);
    bool IsJogging() const { return isJogging; }
    void IsJogging(bool value);
    bool IsSprinting() const { return isSprinting; }
    void IsSprinting(bool value);
    void ToggleWalk();

    void Jump();
    void ResetVerticalSpeed() { currentVerticalSpeed = 0.0f; }
    // Applies the swimming settings, or gives back the land settings the
    // character had before it went swimming (none to give back: no change).
    void Swming();
    void ApplyGravity(bool isGrounded);
    // Turns the body towards v; returns whether it turned.
    bool OrientRotationToMoveVector(engine::Vec3 v);
    // Turns the body to the control rotation's yaw; returns whether it turned.
    bool AlignRotationWithControlRotationY();

    // What the capsule achieved in its last move.
    engine::Vec3 Velocity() const;
    engine::Vec3 HorizontalVelocity() const;
    engine::Vec3 VerticalVelocity() const;
    float HorizontalSpeed() const;
    float VerticalSpeed() const;
    bool IsGrounded() const;

    ::veradell::game::MovementSettings& MovementSettings() { return movementSettings; }
    ::veradell::game::GravitySettings& GravitySettings() { return gravitySettings; }
    ::veradell::game::RotationSettings& RotationSettings() { return rotationSettings; }
    engine::CharacterCapsule& Controller() const { return *controller; }
    ICharacterState& CurrentState() const { return *m_currentState; }
    void CurrentState(ICharacterState& state) { m_currentState = &state; }

    void describe(engine::FieldWriter& out) const override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    // What swimming overwrites, kept from the moment it began.
    struct LandSettings {
        float walkSpeed;
        float jogSpeed;
        float sprintSpeed;
        float maxFallSpeed;
        float groundedGravityForce;
        float radius;
    };

    // Steps shared by the two move setters, after the attack check.
    void chooseTarget(engine::Vec3 v);
    void setSwimAnimation(bool swimming);

    ICharacterState* m_currentState = &CharacterStateBase::GROUNDED_STATE;
    std::optional<LandSettings> m_landSettings;
};

} // namespace veradell::game
