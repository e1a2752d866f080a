#pragma once

// Internal to engine/physics: walks the broadphase trees with a stack of the
// calling thread's own, so queries may run on several threads at once
// (Bullet's own ray walk shares one stack).

#include <btBulletCollisionCommon.h>

namespace engine::physics {

template <class Visit>
struct LeafVisitor : btDbvt::ICollide {
    explicit LeafVisitor(Visit& visit) : visit(visit) {}

    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        visit(*static_cast<btCollisionObject*>(proxy->m_clientObject));
    }

    Visit& visit;
};

inline btAlignedObjectArray<const btDbvtNode*>& walkStack() {
    thread_local btAlignedObjectArray<const btDbvtNode*> stack;
    return stack;
}

// Calls visit(btCollisionObject&) for every object whose box the box
// aabbMin..aabbMax (around the ray's point) meets on its way from `from` to `to`.
template <class Visit>
void walkAlongRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                  const btVector3& aabbMin, const btVector3& aabbMax, Visit visit) {
    btVector3 direction = to - from;
    const btScalar length = direction.length();
    if (length > SIMD_EPSILON) direction /= length;
    btVector3 inverse;
    unsigned int signs[3];
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
        signs[axis] = inverse[axis] < btScalar(0);
    }
    LeafVisitor<Visit> visitor(visit);
    for (const btDbvt& set : broadphase.m_sets)
        if (set.m_root)
            set.rayTestInternal(set.m_root, from, to, inverse, signs, length, aabbMin, aabbMax, walkStack(), visitor);
}

// Calls visit(btCollisionObject&) for every object whose box meets the box aabbMin..aabbMax.
template <class Visit>
void walkInBox(const btDbvtBroadphase& broadphase, const btVector3& aabbMin, const btVector3& aabbMax, Visit visit) {
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    LeafVisitor<Visit> visitor(visit);
    for (const btDbvt& set : broadphase.m_sets)
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, box, walkStack(), visitor);
}

} // namespace engine::physics
