/*
 * Routes calls on a body to the physics scene while the body is simulated, and to the component's
 * own state while it is not. scene() makes that choice for the accessors: a null result sends
 * velocities to the stored members and poses to the Transform, and turns forces, waking and
 * sleeping into no-ops. Enabling and disabling register the body with the scene and take it out
 * again.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

// Null without a physics system or while the scene does not simulate this body. refresh() comes
// before the question, so even a plain read such as velocity() can make the scene do work.
physics::PhysicsScene* RigidBody::scene() const {
    auto* system = world().findSystem<PhysicsSystem>();
    if (!system) return nullptr;
    system->scene().refresh();
    return system->scene().simulated(*this) ? &system->scene() : nullptr;
}

Vec3 RigidBody::velocity() const {
    auto* s = scene();
    return s ? s->velocity(*this) : m_velocity;
}

void RigidBody::setVelocity(Vec3 velocity) {
    if (auto* s = scene())
        s->setVelocity(*this, velocity);
    else
        m_velocity = velocity;
}

Vec3 RigidBody::angularVelocity() const {
    auto* s = scene();
    return s ? s->angularVelocity(*this) : m_angularVelocity;
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
    if (auto* s = scene())
        s->setAngularVelocity(*this, velocity);
    else
        m_angularVelocity = velocity;
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    if (auto* s = scene()) s->addForce(*this, force, mode);
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (auto* s = scene()) s->addForceAtPosition(*this, force, position, mode);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
    if (auto* s = scene()) s->addTorque(*this, torque, mode);
}

Vec3 RigidBody::position() const { return transform().position(); }

Quat RigidBody::rotation() const { return transform().rotation(); }

void RigidBody::setPosition(Vec3 position) {
    // teleport() takes a whole pose, so the half that does not change is read back and passed
    // along.
    if (auto* s = scene())
        s->teleport(*this, position, rotation());
    else
        transform().setPosition(position);
}

void RigidBody::setRotation(Quat rotation) {
    if (auto* s = scene())
        s->teleport(*this, position(), rotation);
    else
        transform().setRotation(rotation);
}

bool RigidBody::isSleeping() const {
    auto* s = scene();
    return s && s->sleeping(*this);
}

void RigidBody::wakeUp() {
    if (auto* s = scene()) s->wakeUp(*this);
}

void RigidBody::sleep() {
    if (auto* s = scene()) s->sleep(*this);
}

// Goes to the system directly, since scene() gives null for a body that is not simulated yet.
void RigidBody::onEnable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().addBody(*this);
}

void RigidBody::onDisable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().removeBody(*this);
}

void RigidBody::describe(FieldWriter& out) const {
    out.number("mass", mass);
    out.boolean("isKinematic", isKinematic);
    out.boolean("useGravity", useGravity);
    out.vector("velocity", velocity());
    out.boolean("isSleeping", isSleeping());
}

} // namespace engine
