/*
 * Copies the box's size, unscaled, into a shape description tagged Box.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.size = size;
    return s;
}

} // namespace engine
