#pragma once

// Internal to engine/physics: walks the broadphase trees with a stack of the
// calling thread's own, so queries may run on several threads at once
// (Bullet's own ray walk shares one stack).

#include <functional>

class btCollisionObject;
class btVector3;
struct btDbvtBroadphase;

namespace engine::physics {

// Calls visit for every object whose box the box aabbMin..aabbMax (around
// the ray's point) meets on its way from `from` to `to`.
void walkAlongRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                  const btVector3& aabbMin, const btVector3& aabbMax,
                  const std::function<void(btCollisionObject&)>& visit);

// Calls visit for every object whose box meets the box aabbMin..aabbMax.
void walkInBox(const btDbvtBroadphase& broadphase, const btVector3& aabbMin, const btVector3& aabbMax,
               const std::function<void(btCollisionObject&)>& visit);

} // namespace engine::physics
