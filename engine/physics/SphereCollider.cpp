/*
 * Reports the sphere's shape with the radius as set, no scale applied.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    return s;
}

} // namespace engine
