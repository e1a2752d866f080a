/*
 * Leads from a Bullet object back to the colliders it stands for, and decides which pairs of
 * objects to leave out of collision. pairExcluded adds the changeable layer test to the lasting
 * rules.
 */
#include "engine/physics/bullet/SimObject.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::physics {
namespace {

bool insideCapsuleHierarchy(const SimObject& capsule, const SimObject& other) {
    return (capsule.kind == SimObject::Kind::Capsule || capsule.characterSense) && other.owner &&
           other.owner->transform().isChildOf(capsule.owner->transform());
}

} // namespace

Collider* SimObject::colliderAt(int childIndex) const {
    // Only a body looks at the child index; the other kinds answer with their first collider.
    if (kind != Kind::Body) return colliders.empty() ? nullptr : colliders.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(colliders.size())) return nullptr;
    return colliders[childIndex];
}

int SimObject::layer() const { return owner ? owner->layer() : 0; }

SimObject* SimObject::of(const btCollisionObject* object) {
    return object ? static_cast<SimObject*>(object->getUserPointer()) : nullptr;
}

bool pairNeverInteracts(const SimObject& a, const SimObject& b) {
    if (!a.mobile && !b.mobile) return true;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return true;
    // Without the null test, two objects that have no rigid body would count as parts of one.
    if (a.body && a.body == b.body) return true;
    // The test is one-way, so each object takes a turn as the capsule.
    return insideCapsuleHierarchy(a, b) || insideCapsuleHierarchy(b, a);
}

bool pairExcluded(const SimObject& a, const SimObject& b) {
    return pairNeverInteracts(a, b) || !Layers::layersCollide(a.layer(), b.layer());
}

} // namespace engine::physics
