/*
 * Describes the collider by its kind and shared mesh alone.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Mesh;
    s.mesh = mesh;
    return s;
}

} // namespace engine
