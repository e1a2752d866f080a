#pragma once

// Internal to engine/physics: Bullet shapes for collider shapes.

#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"

#include <memory>

class btCollisionShape;

namespace engine::physics {

// The shape with the object's scale baked in (absolute values per axis), or
// null for a mesh collider without triangles. A mesh shape keeps its triangle
// data inside the returned shape.
std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& shape, Vec3 scale);

} // namespace engine::physics
