/*
 * Copies the capsule's fields as set; height is not raised to the diameter here.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

} // namespace engine
