/*
 * Each frame the surface is visible, this moves the texture offset and, if asked, rewrites the
 * mesh's texture coordinates and heights. The scroll adds up frame times and so pauses while
 * unseen; ripple and wave are worked out from the game time and carry on as if never stopped.
 */
#include "game/water/WaterController.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

#include <cmath>
#include <vector>

namespace veradell::game {

using engine::Vec2;

// Vertex 13 is in column 2, row 1, and has phase t + 26. At sx = 11 its u swings by 0.08 around 2.
Vec2 WaterController::rippledUv(std::size_t i, float t, float sx, float sz) {
    const float phase = t + 2.0f * static_cast<float>(i);
    const auto column = static_cast<float>(i % kGridWidth);
    const auto row = static_cast<float>(i / kGridWidth);
    return {sx / kGridWidth * (std::sin(phase) * 0.08f + column), sz / kGridWidth * (std::cos(phase) * 0.08f + row)};
}

// Heights stay within 0.2 of zero and repeat about every 3.14 seconds; each vertex runs 1 radian
// ahead of the one before it.
float WaterController::waveHeight(std::size_t i, float t) { return std::sin(2.0f * t + static_cast<float>(i)) * 0.2f; }

// Without a renderer both references stay empty and onFrame does nothing.
void WaterController::onStart() {
    _renderer = getComponent<engine::MeshRenderer>();
    _meshFilter = _renderer ? _renderer->mesh : nullptr;
}

void WaterController::onFrame() {
    if (!_renderer || !_renderer->isVisible()) return;
    const float t = engine::Time::sinceStart();
    if (speed != 0.0f) scroll(engine::Time::delta());
    if (!_meshFilter) return;
    if (uvAnim) ripple(t);
    if (vertexAnim) wave(t);
}

void WaterController::scroll(float dt) {
    offset += speed * dt;
    if (std::shared_ptr<engine::Material> material = _renderer->material())
        material->setTextureOffset("_MainTex", Vec2(0.0f, offset));
}

void WaterController::ripple(float t) {
    const engine::Vec3 scale = transform().localScale();
    std::vector<Vec2> uv(_meshFilter->vertexCount());
    for (std::size_t i = 0; i < uv.size(); ++i) uv[i] = rippledUv(i, t, scale.x, scale.z);
    _meshFilter->setUv(std::move(uv));
}

void WaterController::wave(float t) {
    std::vector<engine::Vec3> vertices = _meshFilter->vertices();
    // Only y is replaced, so the grid keeps its layout but loses any height it was modelled with.
    for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i].y = waveHeight(i, t);
    _meshFilter->setVertices(std::move(vertices));
}

void WaterController::describe(engine::FieldWriter& out) const {
    out.number("offset", offset);
    out.number("speed", speed);
    out.boolean("uvAnim", uvAnim);
    out.boolean("vertexAnim", vertexAnim);
}

} // namespace veradell::game
