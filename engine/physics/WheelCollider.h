#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    float force = 0.0f; // suspension force, newtons
};

// One wheel of the vehicle formed by the nearest dynamic rigid body above it.
// The object's position is where the suspension is fixed; the wheel hangs up
// to suspensionDistance below it along the body's down axis, and rolls along
// the body's forward axis. Positive motor torque drives forward, positive
// steering turns right. Settings apply at every step.
class WheelCollider : public ComponentOf<WheelCollider> {
public:
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    float suspensionSpring = 35000.0f; // newtons per metre of compression
    float suspensionDamper = 4500.0f;  // newtons per metre per second
    float frictionSlip = 10.5f;        // grip of the tyre; larger holds the road harder
    float rollInfluence = 0.1f;        // 0 keeps sideways forces from rolling the body over
    float motorTorque = 0.0f;          // newton-metres
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f; // degrees

    bool isGrounded() const;
    // False when the wheel touches nothing.
    bool getGroundHit(WheelHit& hit) const;
    // The wheel's centre and its turn (steering and roll).
    void getWorldPose(Vec3& position, Quat& rotation) const;
    // Revolutions per minute, positive rolling forward.
    float rpm() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
