/*
 * Turns requested displacements into capsule movement: it builds a CapsuleMover over the physics
 * scene, lets it compute the outcome, and stores that in the Transform, the scene and the cached
 * state the getters return. simpleMove only works out a displacement and passes it to move, which
 * ends in land. Each outcome feeds the next move: m_grounded goes to the mover, and m_onWalkable
 * decides whether the fall starts afresh.
 */
#include "engine/physics/CharacterCapsule.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

Vec3 CharacterCapsule::worldCenter() const { return transform().position() + transform().rotation() * center; }

ColliderShape CharacterCapsule::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    return s;
}

CollisionFlags CharacterCapsule::move(Vec3 displacement) {
    auto* system = world().findSystem<PhysicsSystem>();
    if (!system || !isActiveAndEnabled()) return CollisionFlags::None;
    physics::PhysicsScene& scene = system->scene();
    scene.refresh();
    if (!scene.simulated(*this)) return CollisionFlags::None;
    // A zero move runs no sweep, so m_grounded and m_onWalkable keep their values while the
    // returned flags are None.
    if (displacement == Vec3::zero()) {
        standStill();
        return m_flags;
    }
    scene.fitCapsuleShape(*this);
    const Vec3 start = worldCenter();
    const physics::CapsuleMover mover(scene, *this, m_grounded);
    land(scene, start, mover.move(start, displacement));
    return m_flags;
}

bool CharacterCapsule::simpleMove(Vec3 velocity) {
    auto* system = world().findSystem<PhysicsSystem>();
    if (!system || !isActiveAndEnabled()) return m_grounded;
    move(simpleDisplacement(velocity, system->gravity(), world().time().delta));
    return m_grounded;
}

void CharacterCapsule::teleport(Vec3 position) {
    transform().setPosition(position);
    m_velocity = Vec3::zero();
    // A fall built up before the teleport must not carry on at the new place.
    m_fallVelocity = Vec3::zero();
    m_flags = CollisionFlags::None;
    m_grounded = false;
    m_onWalkable = false;
    auto* system = world().findSystem<PhysicsSystem>();
    if (system && isActiveAndEnabled()) system->scene().placeCapsule(*this, worldCenter());
}

void CharacterCapsule::queueSimpleMove(Vec3 velocity) {
    auto* system = world().findSystem<PhysicsSystem>();
    if (system && isActiveAndEnabled()) system->scene().queueMove(*this, velocity);
}

Vec3 CharacterCapsule::simpleDisplacement(Vec3 velocity, Vec3 gravity, float dt) {
    // The reset comes before gravity is added, so a standing capsule still presses down a little
    // and keeps finding the ground. With gravity -10 and dt 0.02 it moves -0.004 each time; off
    // walkable ground the second move is -0.008, as the fall speed grows from -0.2 to -0.4.
    if (m_onWalkable) m_fallVelocity = Vec3::zero();
    m_fallVelocity += gravity * dt;
    return Vec3(velocity.x, 0.0f, velocity.z) * dt + m_fallVelocity * dt;
}

void CharacterCapsule::land(physics::PhysicsScene& scene, Vec3 start, const physics::CapsuleMove& result) {
    const float dt = world().time().delta;
    // Adds the change in centre, because the object's position differs from the centre by the
    // rotated offset.
    transform().setPosition(transform().position() + (result.centre - start));
    scene.placeCapsule(*this, worldCenter());
    // Being pushed out of a solid is no speed of the capsule's own: counted,
    // one frame inside a slab would launch a falling character skywards.
    m_velocity = dt > 0.0f ? (result.centre - start - result.pushedOut) / dt : Vec3::zero();
    m_flags = result.flags;
    // Steep ground also sets Below, so a capsule can be grounded while its fall still builds up.
    m_grounded = any(m_flags & CollisionFlags::Below);
    m_onWalkable = result.onWalkable;
}

void CharacterCapsule::standStill() {
    m_velocity = Vec3::zero();
    m_flags = CollisionFlags::None;
}

void CharacterCapsule::onEnable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().addCapsule(*this);
}

void CharacterCapsule::onDisable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().removeCapsule(*this);
}

void CharacterCapsule::describe(FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.boolean("isGrounded", m_grounded);
    out.vector("velocity", m_velocity);
}

} // namespace engine
