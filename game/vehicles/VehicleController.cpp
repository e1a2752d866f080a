/*
 * Splits the car's work between two callbacks. Each frame samples the controls into three input
 * fields and moves the wheel models onto their colliders; each physics step applies those fields
 * as motor torque, steering angle and brake torque, then adds the anti-roll forces. Missing wheels
 * or models are skipped one by one, but an axle needs both wheels for its anti-roll force.
 */
#include "game/vehicles/VehicleController.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/RigidBody.h"

namespace veradell::game {
namespace {

// 1 minus the upright part of the ground's normal under the wheel; 1 in the air.
float travelOf(const engine::WheelCollider& wheel) {
    // Flat ground has a normal with y = 1 and gives 0; a 60 degree slope has y = 0.5 and gives
    // 0.5.
    engine::WheelHit hit;
    return wheel.getGroundHit(hit) ? 1.0f - hit.normal.y : 1.0f;
}

void follow(const engine::Ref<engine::SceneObject>& model, const engine::Ref<engine::WheelCollider>& wheel) {
    if (!model || !wheel) return;
    engine::Vec3 position;
    engine::Quat rotation;
    wheel->getWorldPose(position, rotation);
    model->transform().setPositionAndRotation(position, rotation);
}

void setMotor(const engine::Ref<engine::WheelCollider>& wheel, float torque) {
    if (wheel) wheel->motorTorque = torque;
}

} // namespace

void VehicleController::onFrame() {
    accelerationInput = engine::VirtualInput::getAxis("Vertical") * maxAcceleration;
    steeringInput = engine::VirtualInput::getAxis("Horizontal") * maxSteerAngle;
    brakeInput = engine::Input::getKey(engine::Key::Space) ? brakeForce : 0.0f;
    follow(frontLeftModel, frontLeftWheel);
    follow(frontRightModel, frontRightWheel);
    follow(rearLeftModel, rearLeftWheel);
    follow(rearRightModel, rearRightWheel);
}

void VehicleController::onPhysicsStep() {
    Drive();
    Steer();
    Brake();
    AntiRoll(frontLeftWheel.get(), frontRightWheel.get());
    AntiRoll(rearLeftWheel.get(), rearRightWheel.get());
}

void VehicleController::Drive() {
    const auto* body = getComponent<engine::RigidBody>();
    // Speed is the length of the velocity, so the limit holds in reverse too. With the defaults,
    // full throttle gives 500 at speed 15 and 0 at 20. Without a body there is no torque.
    const float torque = body && body->velocity().length() < maxSpeed ? accelerationInput : 0.0f;
    setMotor(rearLeftWheel, torque);
    setMotor(rearRightWheel, torque);
}

void VehicleController::Steer() {
    for (const auto* wheel : {&frontLeftWheel, &frontRightWheel})
        if (*wheel) (*wheel)->steerAngle = steeringInput;
}

// Written on every step, also as 0, so that letting go of Space releases the wheels.
void VehicleController::Brake() {
    for (const auto* wheel : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel})
        if (*wheel) (*wheel)->brakeTorque = brakeInput;
}

// With the left wheel on flat ground and the right one in the air, this is (0 - 1) * 5000 = -5000.
// AntiRoll then pushes up at the left wheel with 5000 and leaves the right one alone.
float VehicleController::AntiRollForceOf(const engine::WheelCollider& left, const engine::WheelCollider& right) const {
    return (travelOf(left) - travelOf(right)) * antiRollForce;
}

void VehicleController::AntiRoll(engine::WheelCollider* left, engine::WheelCollider* right) {
    auto* body = getComponent<engine::RigidBody>();
    if (!body || !left || !right) return;
    const float force = AntiRollForceOf(*left, *right);
    if (left->isGrounded()) body->addForceAtPosition(left->transform().up() * -force, left->transform().position());
    if (right->isGrounded()) body->addForceAtPosition(right->transform().up() * force, right->transform().position());
}

void VehicleController::describe(engine::FieldWriter& out) const {
    out.number("accelerationInput", accelerationInput);
    out.number("steeringInput", steeringInput);
    out.number("brakeInput", brakeInput);
}

} // namespace veradell::game
