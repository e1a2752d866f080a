#pragma once

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace veradell::game {

// Moves a water surface while a camera sees it: scrolls the main texture
// along its v axis, and ripples the texture coordinates and waves the
// heights of a grid mesh 11 vertices wide (vertex i in column i mod 11, row
// i / 11). The mesh is changed in place, so it must be this surface's own.
class WaterController : public engine::ComponentOf<WaterController> {
public:
    static constexpr int kGridWidth = 11;

    engine::Ref<engine::MeshRenderer> _renderer; // on the same object; found at start
    std::shared_ptr<engine::Mesh> _meshFilter;   // the renderer's mesh; found at start
    float offset = 0.0f;                         // the main texture's scroll, grows without bound
    float speed = 1.0f;                          // texture units per second
    bool uvAnim = false;
    bool vertexAnim = false;

    // The rippled texture coordinate of vertex i at time t on a surface of local scale sx, sz.
    static engine::Vec2 rippledUv(std::size_t i, float t, float sx, float sz);
    // The wave height of vertex i at time t.
    static float waveHeight(std::size_t i, float t);

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;

private:
    void scroll(float dt);
    void ripple(float t);
    void wave(float t);
};

} // namespace veradell::game
