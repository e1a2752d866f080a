#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <cstdint>

namespace engine {

namespace physics {
class PhysicsScene;
}

enum class ForceMode {
    Force,          // newtons, spread over the next step
    Acceleration,   // like Force, with the mass left out
    Impulse,        // newton-seconds, at once
    VelocityChange, // like Impulse, with the mass left out
};

// Axes a body may not move along or turn about.
enum class Freeze : std::uint32_t {
    None = 0,
    PositionX = 1u << 0,
    PositionY = 1u << 1,
    PositionZ = 1u << 2,
    RotationX = 1u << 3,
    RotationY = 1u << 4,
    RotationZ = 1u << 5,
    Position = 7u << 0,
    Rotation = 7u << 3,
    All = 63u,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool frozen(Freeze set, Freeze axis) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(axis)) != 0;
}

// Makes its object a simulated body: the colliders on the object and on its
// children (down to children with a body of their own) form its shape. A
// dynamic body's pose is written to its Transform after every physics step;
// a kinematic one follows its Transform and pushes dynamic bodies aside.
// Setting the Transform of a dynamic body moves it there at the next step.
// The centre of mass is the object's origin. Field changes apply at the next
// step. Velocities set while the body takes no part are kept for when it
// joins; leaving the simulation resets them to zero.
class RigidBody : public ComponentOf<RigidBody> {
public:
    float mass = 1.0f;
    float drag = 0.0f; // slows movement: the speed falls by drag x dt each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool continuousCollision = false; // sweeps fast bodies so they do not pass through thin walls
    Freeze constraints = Freeze::None;

    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);

    // Forces act on dynamic bodies only.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    Vec3 position() const;
    Quat rotation() const;
    // Teleports the body and its Transform at once, keeping its velocity.
    void setPosition(Vec3 position);
    void setRotation(Quat rotation);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    void describe(FieldWriter& out) const override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class physics::PhysicsScene;
    physics::PhysicsScene* scene() const;

    Vec3 m_velocity;
    Vec3 m_angularVelocity;
};

} // namespace engine
