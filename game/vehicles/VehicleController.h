#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/WheelCollider.h"

namespace veradell::game {

// A self-contained rear-driven car on four wheel colliders: "Vertical"
// drives, "Horizontal" steers the front pair, Space brakes every wheel, and
// an anti-roll force per axle evens out the ground's tilt under its wheels.
// No motor torque is applied at or above maxSpeed.
class VehicleController : public engine::ComponentOf<VehicleController> {
public:
    float maxAcceleration = 500.0f;
    float maxSteerAngle = 30.0f;
    float brakeForce = 1000.0f;
    float maxSpeed = 20.0f;
    float antiRollForce = 5000.0f;
    engine::Ref<engine::WheelCollider> frontLeftWheel;
    engine::Ref<engine::WheelCollider> frontRightWheel;
    engine::Ref<engine::WheelCollider> rearLeftWheel;
    engine::Ref<engine::WheelCollider> rearRightWheel;
    engine::Ref<engine::SceneObject> frontLeftModel;
    engine::Ref<engine::SceneObject> frontRightModel;
    engine::Ref<engine::SceneObject> rearLeftModel;
    engine::Ref<engine::SceneObject> rearRightModel;
    float accelerationInput = 0.0f;
    float steeringInput = 0.0f;
    float brakeInput = 0.0f;

    // The force one axle's anti-roll bar applies: positive pushes the left
    // wheel's side down and the right one's up.
    float AntiRollForceOf(const engine::WheelCollider& left, const engine::WheelCollider& right) const;

    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;
    void onPhysicsStep() override;

private:
    void Drive();
    void Steer();
    void Brake();
    void AntiRoll(engine::WheelCollider* left, engine::WheelCollider* right);
};

} // namespace veradell::game
