#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelCollider.h"

#include <array>

namespace engine {

class RigidBody;

// A four-wheeled car on WheelColliders with a front-driven engine: its
// torque follows a curve of the revs, a gearbox changes up and down with the
// speed, the brakes act on every wheel, the steering narrows as the speed
// rises and anti-roll bars keep each axle level. A driver (CarUserControl,
// or code) hands it steering, throttle and handbrake with move(); each
// physics step turns them into wheel torques. Throttle below zero brakes
// while rolling forward and reverses from a standstill. Disabled, the car
// stands on its parking brake.
class CarController : public ComponentOf<CarController> {
public:
    static constexpr int kGearCount = 5;

    Ref<WheelCollider> frontLeftWheel;
    Ref<WheelCollider> frontRightWheel;
    Ref<WheelCollider> rearLeftWheel;
    Ref<WheelCollider> rearRightWheel;
    // Optional wheel models (front left, front right, rear left, rear right)
    // that take the pose of their wheel every frame.
    std::array<Ref<SceneObject>, 4> wheelModels;

    float fullTorque = 1700.0f; // newton-metres over both driven wheels at the curve's peak in first gear
    float reverseTorque = 700.0f;
    float brakeTorque = 700.0f; // per wheel at full brake
    float handbrakeTorque = 4000.0f;
    float parkingBrakeTorque = 1500.0f;
    float rollingResistance = 40.0f; // brake torque per wheel while coasting
    float topSpeed = 22.0f;          // metres per second
    float reverseTopSpeed = 6.0f;
    float maxSteerAngle = 32.0f;       // degrees at a standstill
    float topSpeedSteerAngle = 9.0f;   // degrees at top speed
    float antiRollStiffness = 6000.0f; // newtons per full difference of suspension travel
    // Share of the torque left in each gear.
    std::array<float, kGearCount> gearTorque{1.0f, 0.72f, 0.56f, 0.46f, 0.4f};

    // Steering and throttle in -1..1 (right and forward positive), handbrake 0..1.
    void move(float steering, float throttle, float handbrake);

    float steering() const { return m_steering; }
    float throttle() const { return m_throttle; }
    int currentGear() const { return m_gear; } // 0 is first gear
    // The engine's revs within the current gear, 0 (idle) to 1 (the gear's top).
    float revs() const { return m_revs; }
    // Along the car's forward axis, metres per second; negative rolling backwards.
    float forwardSpeed() const;
    float speed() const;

    // The share of the peak torque the engine gives at `revs` (0..1).
    static float torqueCurve(float revs);

    void describe(FieldWriter& out) const override;
    void onCreate() override;
    void onDisable() override;
    void onFrame() override;
    void onPhysicsStep() override;

private:
    std::array<WheelCollider*, 4> wheels() const;
    RigidBody* body() const;
    void updateGearAndRevs(float speedFraction);
    void drive(float forward);
    void antiRoll(WheelCollider* left, WheelCollider* right);
    void park();

    float m_steering = 0.0f;
    float m_throttle = 0.0f;
    float m_handbrake = 0.0f;
    int m_gear = 0;
    float m_revs = 0.0f;
};

} // namespace engine
