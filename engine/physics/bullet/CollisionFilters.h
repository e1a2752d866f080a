#pragma once

// Internal to engine/physics: the hooks that keep Bullet from pairing objects
// that never interact.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

// Drops the pairs the collision matrix excludes now, and keeps triggers
// seeing bodies that sleep.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Drops the pairs that can never interact before the broadphase keeps them.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

} // namespace engine::physics
