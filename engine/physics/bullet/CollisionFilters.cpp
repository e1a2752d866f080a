#include "engine/physics/bullet/CollisionFilters.h"

#include "engine/physics/bullet/SimObject.h"

namespace engine::physics {

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const SimObject* first = SimObject::of(a);
    const SimObject* second = SimObject::of(b);
    if (!first || !second || pairExcluded(*first, *second)) return false;
    // Bullet skips pairs where both sides sleep, but a trigger placed or
    // enabled around a resting body must still see it.
    if (first->trigger || second->trigger) return a->checkCollideWith(b) && b->checkCollideWith(a);
    return btCollisionDispatcher::needsCollision(a, b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const SimObject* first = SimObject::of(static_cast<const btCollisionObject*>(a->m_clientObject));
    const SimObject* second = SimObject::of(static_cast<const btCollisionObject*>(b->m_clientObject));
    return first && second && !pairNeverInteracts(*first, *second);
}

} // namespace engine::physics
