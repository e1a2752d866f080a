/*
 * Finds the objects whose boxes a moving or resting box meets, by descending Bullet's
 * bounding-volume trees and handing the object behind each leaf to a callback.
 */
#include "engine/physics/bullet/BroadphaseWalk.h"

#include <btBulletCollisionCommon.h>

namespace engine::physics {
namespace {

struct Visitor : btDbvt::ICollide {
    explicit Visitor(const std::function<void(btCollisionObject&)>& visit) : visit(visit) {}

    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        visit(*static_cast<btCollisionObject*>(proxy->m_clientObject));
    }

    const std::function<void(btCollisionObject&)>& visit;
};

} // namespace

void walkAlongRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                  const btVector3& aabbMin, const btVector3& aabbMax,
                  const std::function<void(btCollisionObject&)>& visit) {
    // Kept between calls, so its memory is reused. A visit must not start another ray walk on the
    // same thread, as that would overwrite this one's pending nodes.
    thread_local btAlignedObjectArray<const btDbvtNode*> stack;
    btVector3 direction = to - from;
    const btScalar length = direction.length();
    if (length > SIMD_EPSILON) direction /= length;
    btVector3 inverse;
    unsigned int signs[3];
    for (int axis = 0; axis < 3; ++axis) {
        // A huge value replaces the division by zero. A direction of (0, -1, 0) gives inverse
        // (large, -1, large) and signs (0, 1, 0), which pick the box side entered first.
        inverse[axis] = direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
        signs[axis] = inverse[axis] < btScalar(0);
    }
    Visitor visitor(visit);
    // Bullet keeps moving and resting objects in separate trees; a tree without objects has a null
    // root.
    for (const btDbvt& set : broadphase.m_sets)
        if (set.m_root)
            set.rayTestInternal(set.m_root, from, to, inverse, signs, length, aabbMin, aabbMax, stack, visitor);
}

void walkInBox(const btDbvtBroadphase& broadphase, const btVector3& aabbMin, const btVector3& aabbMax,
               const std::function<void(btCollisionObject&)>& visit) {
    thread_local btNodeStack stack;
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    Visitor visitor(visit);
    for (const btDbvt& set : broadphase.m_sets)
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, box, stack, visitor);
}

} // namespace engine::physics
