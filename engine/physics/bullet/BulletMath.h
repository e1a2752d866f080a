#pragma once

// Internal to engine/physics: conversions between our maths types and
// Bullet's. Both use the same component order and quaternion algebra, so a
// value means the same pose on either side.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

class btQuaternion;
class btTransform;
class btVector3;

namespace engine::physics {

btVector3 toBullet(const Vec3& v);
btQuaternion toBullet(const Quat& q);
btTransform toBullet(const Vec3& position, const Quat& rotation);
Vec3 toVec3(const btVector3& v);
Quat toQuat(const btQuaternion& q);

} // namespace engine::physics
