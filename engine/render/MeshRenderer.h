#pragma once

#include "engine/assets/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

// Draws a mesh at its object's transform with its materials, one per sub-mesh
// (the window uses slot 0 for the whole mesh when there is one sub-mesh).
class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
public:
    std::shared_ptr<Mesh> mesh;

    Bounds bounds() const override;
    bool hasGeometry() const override { return mesh && mesh->vertexCount() > 0; }
};

} // namespace engine
