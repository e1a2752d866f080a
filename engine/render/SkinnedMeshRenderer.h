#pragma once

#include "engine/assets/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

// Draws a mesh deformed by a list of bone transforms (the window skins it).
// Its bounds are the mesh's bounds placed at the root bone (or at the
// renderer's own object when there is no root bone).
class SkinnedMeshRenderer : public ComponentOf<SkinnedMeshRenderer, Renderer> {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    Bounds bounds() const override;
    bool hasGeometry() const override { return mesh && mesh->vertexCount() > 0; }
};

} // namespace engine
