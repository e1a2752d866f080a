/*
 * Finds a collider's centre in world space and wakes whatever touches a given collision object.
 */
#include "engine/physics/bullet/SceneEntries.h"

namespace engine::physics {

Vec3 colliderCentre(const Collider& collider, const Transform& t, Vec3 scale) {
    // Scale comes before rotation: center (0, 1, 0) at scale 2 lies two units along the collider's
    // own up axis.
    return t.position() + t.rotation() * Vec3::scale(collider.center, scale);
}

void wakeTouching(btDispatcher& dispatcher, const btCollisionObject& object) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getBody0() == &object) const_cast<btCollisionObject*>(manifold->getBody1())->activate();
        if (manifold->getBody1() == &object) const_cast<btCollisionObject*>(manifold->getBody0())->activate();
    }
}

} // namespace engine::physics
