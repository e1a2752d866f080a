#pragma once

// Internal to engine/physics: a Bullet raycast vehicle for one rigid body,
// driven by the WheelColliders below it.

#include "engine/physics/bullet/PhysicsScene.h"

#include <memory>
#include <vector>

class btRaycastVehicle;
class btRigidBody;

namespace engine {

class WheelCollider;

namespace physics {

class PhysicsQueries;
struct SimObject;

class Vehicle {
public:
    // The wheels are taken in the given order.
    Vehicle(const PhysicsQueries& queries, btRigidBody& chassis, const SimObject& chassisObject,
            std::vector<WheelCollider*> wheels);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    const std::vector<WheelCollider*>& wheels() const { return m_wheels; }
    // Before a step: copies each wheel's settings, torques and steering in,
    // casts the wheel rays and applies the suspension and tyre forces.
    void update(float step);
    WheelState state(const WheelCollider& wheel, float step) const;

private:
    struct Raycaster;

    btRigidBody& m_chassis;
    std::vector<WheelCollider*> m_wheels;
    std::unique_ptr<Raycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    bool m_stepped = false;
};

} // namespace physics
} // namespace engine
