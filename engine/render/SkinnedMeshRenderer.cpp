#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform& space = rootBone ? *rootBone : transform();
    if (!mesh) return Bounds(space.position(), Vec3::zero());
    // The mesh's bounds are in its own space: the root bone's bind pose takes
    // them into the bone's, so they sit on the body wherever the bone stands.
    const std::vector<Mat4>& binds = mesh->bindPoses();
    for (std::size_t i = 0; i < bones.size() && i < binds.size(); ++i)
        if (rootBone && bones[i].get() == rootBone.get())
            return worldBounds(space.localToWorldMatrix() * binds[i], mesh->bounds());
    return worldBounds(space, mesh->bounds());
}

} // namespace engine
