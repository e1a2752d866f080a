/*
 * Ties a collider's enabled state to its registration in the physics scene, and answers questions
 * about its body and bounds from there.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

RigidBody* Collider::attachedRigidBody() const { return physics::PhysicsScene::bodyAbove(object()); }

Bounds Collider::bounds() const {
    if (auto* system = world().findSystem<PhysicsSystem>())
        if (auto found = system->scene().colliderBounds(*this)) return *found;
    // Without a system or scene bounds, the result is a zero-size box at the transformed centre.
    return Bounds(transform().transformPoint(center), Vec3::zero());
}

void Collider::onEnable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().addCollider(*this);
}

void Collider::onDisable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().removeCollider(*this);
}

} // namespace engine
