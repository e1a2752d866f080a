/*
 * Gives a mesh's world-space bounds, or a zero-size box at the object's position without a mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform().position(), Vec3::zero());
    return worldBounds(transform(), mesh->bounds());
}

} // namespace engine
