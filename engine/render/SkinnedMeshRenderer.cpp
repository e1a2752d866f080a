#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform& space = rootBone ? *rootBone : transform();
    if (!mesh) return Bounds(space.position(), Vec3::zero());
    return worldBounds(space, mesh->bounds());
}

} // namespace engine
