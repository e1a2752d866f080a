/*
 * Flies a rigid body with accelerations and keeps it inside an altitude band. Each physics step
 * steers first, then applies lift, dive or gravity, then clamps the height; both of the latter use
 * the height read once after steering. The clamp runs again after the frame. Without a rigid body
 * every step is skipped.
 */
#include "game/vehicles/BroomControllerStable.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Physics.h"
#include "game/vehicles/BroomAxes.h"

namespace veradell::game {

void BroomControllerStable::onStart() {
    rb = getComponent<engine::RigidBody>();
    if (!rb) return;
    // The engine's gravity is off because climbOrFall adds its own scaled gravity; with both on,
    // the broom would fall too fast.
    rb->useGravity = false;
    rb->continuousCollision = true;
}

void BroomControllerStable::onPhysicsStep() {
    if (!rb) return;
    const float v = BroomAxis("Vertical");
    const float h = BroomAxis("Horizontal");
    steer(v, h, engine::Time::fixedDelta());
    const float height = rb->position().y;
    climbOrFall(height);
    keepInBand(height);
}

void BroomControllerStable::onAfterFrame() {
    if (rb) keepInBand(rb->position().y);
}

void BroomControllerStable::steer(float v, float h, float step) {
    const float s = engine::Input::getKey(engine::Key::LeftShift) ? speed * boostMultiplier : speed;
    rb->addForce(transform().forward() * (v * s), engine::ForceMode::Acceleration);
    transform().rotate(engine::Vec3::up(), h * rotationSpeed * step, engine::Space::Self);
    // Closes a share of the gap per step: with the defaults, full right and a 0.02 s step the
    // share is 0.1, so the tilt goes 0, -2, -3.8 towards -20.
    currentTilt = engine::math::lerp(currentTilt, tiltAmount * -h, engine::math::clamp01(tiltSmooth * step));
    const float yaw = transform().localEulerAngles().y;
    // Rebuilding the rotation from yaw and bank alone drops any pitch the body picked up.
    transform().setLocalRotation(engine::Quat::euler(0.0f, yaw, currentTilt));
}

// Climbing wins over diving when both keys are held.
void BroomControllerStable::climbOrFall(float height) {
    // At the ceiling Space no longer lifts, so the test falls through to diving or gravity.
    if (engine::Input::getKey(engine::Key::Space) && height < maxAltitude)
        rb->addForce(engine::Vec3::up() * liftForce, engine::ForceMode::Acceleration);
    else if (engine::Input::getKey(engine::Key::LeftCtrl) && height > minAltitude)
        rb->addForce(engine::Vec3::down() * liftForce, engine::ForceMode::Acceleration);
    else
        rb->addForce(engine::Physics::gravity() * gravityMultiplier, engine::ForceMode::Acceleration);
}

// Vertical speed is cleared along with the height, or the body would push out of the band again;
// horizontal speed is kept.
void BroomControllerStable::keepInBand(float height) {
    if (height <= maxAltitude && height >= minAltitude) return;
    engine::Vec3 position = rb->position();
    position.y = height > maxAltitude ? maxAltitude : minAltitude;
    rb->setPosition(position);
    engine::Vec3 velocity = rb->velocity();
    velocity.y = 0.0f;
    rb->setVelocity(velocity);
}

void BroomControllerStable::describe(engine::FieldWriter& out) const {
    out.number("currentTilt", currentTilt);
    out.number("height", rb ? rb->position().y : transform().position().y);
    out.number("minAltitude", minAltitude);
    out.number("maxAltitude", maxAltitude);
    out.vector("velocity", rb ? rb->velocity() : engine::Vec3::zero());
}

} // namespace veradell::game
