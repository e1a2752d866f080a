/*
 * Converts vectors, quaternions and poses component by component.
 */
#include "engine/physics/bullet/BulletMath.h"

#include <LinearMath/btTransform.h>

namespace engine::physics {

btVector3 toBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

btQuaternion toBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

btTransform toBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Normalised so that rounding built up in Bullet's rotation does not reach the engine as a
// quaternion off unit length.
Quat toQuat(const btQuaternion& q) { return Quat(q.x(), q.y(), q.z(), q.w()).normalized(); }

} // namespace engine::physics
