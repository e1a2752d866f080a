/*
 * Moves a character capsule each frame from a wanted direction and speed. The wish comes in
 * through MoveVector when isPlayer is set and through Move otherwise, and both leave it to
 * chooseTarget to fill moveVector and targetHorizontalSpeed. onFrame then ticks the current state,
 * eases the speed towards its target, turns the body and moves the capsule. The mode setters
 * change maxHorizontalSpeed, which scales the next wish, and the water triggers have Swming swap
 * the land settings for swimming ones and back.
 */
#include "game/character/Character.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "game/character/InAirCharacterState.h"
#include "game/character/JumpingCharacterState.h"
#include "game/core/GameState.h"
#include "game/interaction/PlayerUserActions.h"

#include <cmath>

namespace veradell::game {

using engine::Vec3;

namespace {

constexpr const char* kWaterTag = "Water";

// States are told apart by address, since CharacterStateBase holds one shared object for each.
const char* stateName(const ICharacterState& state) {
    if (&state == &CharacterStateBase::GROUNDED_STATE) return "Grounded";
    if (&state == &CharacterStateBase::JUMPING_STATE) return "Jumping";
    if (&state == &CharacterStateBase::IN_AIR_STATE) return "InAir";
    return "Other";
}

} // namespace

void Character::onCreate() {
    // onFrame and the velocity readers use the capsule unchecked, so it must sit on the same
    // object.
    controller = getComponent<engine::CharacterCapsule>();
    m_currentState = &CharacterStateBase::GROUNDED_STATE;
    isWalking = false;
    isJogging = true;
    isSprinting = false;
    maxHorizontalSpeed = movementSettings.jogSpeed;
    currentVerticalSpeed = -gravitySettings.groundedGravityForce;
}

void Character::onStart() {
    player = getComponent<PlayerUserActions>();
    currentVerticalSpeed = -gravitySettings.groundedGravityForce;
}

void Character::onFrame() {
    const float dt = engine::Time::delta();
    // The state runs first, so what it sets is used by the move in this same frame.
    CurrentState().Tick(*this);

    if (std::fabs(currentHorizontalSpeed - targetHorizontalSpeed) < 0.1f)
        currentHorizontalSpeed = targetHorizontalSpeed;
    else
        currentHorizontalSpeed = engine::math::moveTowards(currentHorizontalSpeed, targetHorizontalSpeed,
                                                           movementSettings.acceleration * dt);

    OrientRotationToMoveVector(moveVector);
    controller->move((moveVector * currentHorizontalSpeed + Vec3::up() * currentVerticalSpeed) * dt);

    // A speed from Jump or ApplyGravity lasts for one move. A fall still builds up, because
    // ApplyGravity starts from the speed the capsule achieved and not from this field.
    currentVerticalSpeed = -gravitySettings.groundedGravityForce;
}

void Character::MoveVector(Vec3 value) {
    // This replaces a jump speed set earlier in the frame, so Jump has to come after MoveVector or
    // Move.
    currentVerticalSpeed = -gravitySettings.groundedGravityForce;
    if (!isPlayer) return;
    // An attack clears only the direction: a zero vector stops both the move and the turn, while
    // the target speed stays as it was.
    if (player && player->isAttacking) {
        moveVector = Vec3::zero();
        return;
    }
    chooseTarget(value);
}

Vec3 Character::Move(Vec3 e) {
    currentVerticalSpeed = -gravitySettings.groundedGravityForce;
    if (!isPlayer) chooseTarget(e);
    return moveVector;
}

void Character::chooseTarget(Vec3 v) {
    // The length of the wish times the current mode's speed picks the band. With walk 2, jog 4 and
    // jogging on, a half push gives 0.5 * 4 = 2 and so walk, and a full push gives jog.
    const float s = v.length() * maxHorizontalSpeed;
    // Only the target speed falls; moveVector keeps its direction, so the character slows down
    // along it instead of stopping dead.
    if (s < engine::math::kEpsilon) {
        targetHorizontalSpeed = 0.0f;
        return;
    }
    const float walk = movementSettings.walkSpeed;
    const float jog = movementSettings.jogSpeed;
    if (s > 0.01f && s <= walk)
        targetHorizontalSpeed = walk;
    else if (s > walk && s <= jog)
        targetHorizontalSpeed = jog;
    else if (s > jog)
        targetHorizontalSpeed = movementSettings.sprintSpeed;

    moveVector = s > 0.01f ? v.normalized() : v;
}

void Character::ControlRotation(engine::Quat value) {
    controlRotation = value;
    if (rotationSettings.useControlRotation) AlignRotationWithControlRotationY();
}

void Character::IsWalking(bool value) {
    isWalking = value;
    if (!value) return;
    isJogging = isSprinting = false;
    maxHorizontalSpeed = movementSettings.walkSpeed;
}

void Character::IsJogging(bool value) {
    isJogging = value;
    if (!value) return;
    isWalking = isSprinting = false;
    maxHorizontalSpeed = movementSettings.jogSpeed;
}

void Character::IsSprinting(bool value) {
    if (value) {
        isSprinting = true;
        isWalking = isJogging = false;
        maxHorizontalSpeed = movementSettings.sprintSpeed;
        return;
    }
    // Sprinting has cleared both other flags, so letting go ends in a jog even if the character
    // walked before.
    isSprinting = false;
    if (!isWalking && !isJogging) IsJogging(true);
}

void Character::ToggleWalk() {
    if (!isWalking)
        IsWalking(true);
    else {
        isWalking = false;
        if (!isJogging) IsJogging(true);
    }
}

void Character::Jump() {
    if (isPlayer) currentVerticalSpeed = movementSettings.jumpForce;
}

void Character::ApplyGravity(bool isGrounded) {
    if (isGrounded) {
        currentVerticalSpeed = -gravitySettings.groundedGravityForce;
        return;
    }
    // A swimmer's vertical speed is left alone. Otherwise, with gravity 20, a frame of 0.05 s and
    // a limit of 40, a speed of -3 becomes -4, and -39.5 stops at -40.
    if (isSwimming) return;
    // On the speed the capsule achieved, so a ceiling or a slope that stopped
    // the motion also stops the built-up speed.
    currentVerticalSpeed = std::fmax(VerticalSpeed() - gravitySettings.gravityStrength * engine::Time::delta(),
                                     -gravitySettings.maxFallSpeed);
}

// Reads isSwimming, so the caller sets the flag first. The land values are saved once on the way
// in, because a second save would record the swimming values in their place, and cleared on the
// way out so that the next swim saves afresh.
void Character::Swming() {
    if (isSwimming) {
        if (!m_landSettings)
            m_landSettings = LandSettings{.walkSpeed = movementSettings.walkSpeed,
                                          .jogSpeed = movementSettings.jogSpeed,
                                          .sprintSpeed = movementSettings.sprintSpeed,
                                          .maxFallSpeed = gravitySettings.maxFallSpeed,
                                          .groundedGravityForce = gravitySettings.groundedGravityForce,
                                          .radius = controller->radius};
        currentVerticalSpeed = 0.0f;
        gravitySettings.maxFallSpeed = 0.0f;
        gravitySettings.groundedGravityForce = 0.0f;
        // With the three equal, each band in chooseTarget gives 1.7, whatever maxHorizontalSpeed
        // still holds.
        movementSettings.walkSpeed = movementSettings.jogSpeed = movementSettings.sprintSpeed = 1.7f;
        controller->radius = 1.2f;
        return;
    }
    if (!m_landSettings) return;
    movementSettings.walkSpeed = m_landSettings->walkSpeed;
    movementSettings.jogSpeed = m_landSettings->jogSpeed;
    movementSettings.sprintSpeed = m_landSettings->sprintSpeed;
    gravitySettings.maxFallSpeed = m_landSettings->maxFallSpeed;
    gravitySettings.groundedGravityForce = m_landSettings->groundedGravityForce;
    controller->radius = m_landSettings->radius;
    m_landSettings.reset();
}

bool Character::OrientRotationToMoveVector(Vec3 v) {
    // A zero vector has no direction to look in, so the last facing is kept.
    if (isOnSelector || !rotationSettings.orientRotationToMovement || v.length() <= 0.0f) return false;
    const engine::Quat wanted = engine::Quat::lookRotation(v, Vec3::up());
    if (rotationSettings.rotationSmoothing > 0.0f) {
        // The fraction is of the turn still left: smoothing 10 at 0.02 s covers a fifth of it each
        // frame, so the turn slows towards its end.
        const float fraction = rotationSettings.rotationSmoothing * engine::Time::delta();
        transform().setRotation(engine::Quat::slerp(transform().rotation(), wanted, fraction));
    } else {
        transform().setRotation(wanted);
    }
    return true;
}

bool Character::AlignRotationWithControlRotationY() {
    if (!rotationSettings.useControlRotation) return false;
    // A yaw of -90 becomes 270. Pitch and roll are dropped, so looking up or down does not tilt
    // the body.
    const float yaw = engine::math::repeat(controlRotation.eulerAngles().y, 360.0f);
    transform().setRotation(engine::Quat::euler(0.0f, yaw, 0.0f));
    return true;
}

Vec3 Character::Velocity() const { return controller->velocity(); }

Vec3 Character::HorizontalVelocity() const {
    const Vec3 v = Velocity();
    return {v.x, 0.0f, v.z};
}

Vec3 Character::VerticalVelocity() const { return {0.0f, Velocity().y, 0.0f}; }

float Character::HorizontalSpeed() const { return HorizontalVelocity().length(); }

float Character::VerticalSpeed() const { return Velocity().y; }

bool Character::IsGrounded() const { return controller->isGrounded(); }

void Character::onTriggerEnter(engine::Collider& other) {
    // A second water volume entered while swimming is ignored, which avoids another splash.
    if (!other.object().compareTag(kWaterTag) || isSwimming) return;
    if (GameState* hub = GameState::Instance().get())
        hub->CreateSound(hub->WaterSplash, transform().position(), 90.0f, 110.0f, 1.0f, 20.0f);
    setSwimAnimation(true);
    isSwimming = true;
    Swming();
}

void Character::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(kWaterTag) || !isSwimming) return;
    setSwimAnimation(false);
    isSwimming = false;
    Swming();
}

void Character::setSwimAnimation(bool swimming) {
    if (auto* animator = getComponentInChildren<engine::AnimationController>()) animator->setBool("Swim", swimming);
}

void Character::describe(engine::FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.boolean("isPlayer", isPlayer);
    out.boolean("isOnSelector", isOnSelector);
    out.boolean("isWalking", isWalking);
    out.boolean("isJogging", isJogging);
    out.boolean("isSprinting", isSprinting);
    out.boolean("isSwimming", isSwimming);
    out.boolean("IsGrounded", controller ? IsGrounded() : false);
    out.text("state", stateName(*m_currentState));
    out.vector("moveVector", moveVector);
    out.rotation("controlRotation", controlRotation);
    out.number("targetHorizontalSpeed", targetHorizontalSpeed);
    out.number("currentHorizontalSpeed", currentHorizontalSpeed);
    out.number("currentVerticalSpeed", currentVerticalSpeed);
}

} // namespace veradell::game
