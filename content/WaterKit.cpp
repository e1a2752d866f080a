/*
 * Builds pools from stone blocks, trigger boxes and an animated surface, and gives players the
 * overlay for being under water. buildPool works every part out from one PoolPlan: first the rim
 * and floor, then the two slopes, then the triggers and the surface, with the pool's root as
 * parent of them all. The view is a separate step because it hangs on player bodies, not on the
 * water. addPlaygroundPool takes both steps, addTownPool just the first.
 */
#include "content/WaterKit.h"

#include "content/PlayerKit.h"
#include "content/UiParts.h"

#include "engine/assets/Mesh.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/menu/MenuGame.h"
#include "game/water/Underwater.h"
#include "game/water/WaterController.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

constexpr float kRimWidth = 1.2f;
constexpr float kRampRun = 6.5f;  // outside, up to the rim
constexpr float kBeachRun = 5.5f; // inside, down to the floor
constexpr float kRampWidth = 3.0f;
constexpr float kSurfaceBelowRim = 0.3f;
constexpr float kSwimmerDepth = 1.3f; // from the surface down to a swimmer's feet
// This is 0.25 more than kSwimmerDepth, so a swimmer whose feet float 1.3 below the surface has
// its eyes above the water. Raising kSwimmerDepth past this value would put them under while
// merely floating.
constexpr float kEyeHeight = 1.55f;   // above the feet

const Color kStone{0.78f, 0.76f, 0.7f};
const Color kTiles{0.45f, 0.7f, 0.78f};

// Adds a box that reports overlaps instead of blocking. Both water volumes share the layer, so the
// tag is what tells them apart.
SceneObject& trigger(engine::World& world, SceneObject& pool, const char* name, const char* tag, Vec3 centre,
                     Vec3 size) {
    SceneObject& volume = world.createObject(name, &pool.transform());
    volume.setTag(tag);
    volume.setLayer(engine::Layers::kWater);
    volume.transform().setPosition(centre);
    auto& box = volume.addComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return volume;
}

// A slab `width` wide and `run` metres along x that climbs `rise` metres,
// towards +x when `rising`; `low` is the middle of its lower edge.
void slope(engine::World& world, SceneObject& pool, const char* name, Vec3 low, float run, float rise, float width,
           bool rising) {
    // The slab is the slanted side of a right triangle: a run of 6.5 and a rise of 2.6 give a
    // length of about 7.0 and an angle of about 21.8 degrees.
    const float length = std::sqrt(run * run + rise * rise);
    const float angle = std::atan2(rise, run) * engine::math::kRad2Deg;
    // Half the run and half the rise from the lower edge. The line passes through the slab's
    // middle, so the face walked on lies 0.05 above it, measured across the slab.
    const Vec3 middle = low + Vec3(rising ? run * 0.5f : -run * 0.5f, rise * 0.5f, 0.0f);
    SceneObject& slab =
        block(world, name, middle, {length, 0.1f, width}, kStone, Quat::euler(0.0f, 0.0f, rising ? angle : -angle));
    slab.transform().setParent(&pool.transform());
}

// Ripples that tile: whole waves across the picture each way.
std::shared_ptr<engine::Texture2D> rippleTexture() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = "WaterRipples";
    texture->width = texture->height = kSize;
    texture->rgba.resize(kSize * kSize * 4);
    // One pixel's share of a full circle. Whole multiples of it come back to their start after 64
    // pixels; a fractional factor on x or y below would leave a seam between tiles.
    const float turn = 2.0f * engine::math::kPi / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The product of the sines lies in -1..1 and is moved into 0..1, which keeps the
            // colour sums below within a byte.
            const float wave = std::sin(turn * (2 * x + y)) * std::sin(turn * (x - 3 * y)) * 0.5f + 0.5f;
            // The sixth power leaves just the peaks bright: a wave of 0.5 drops to about 0.016,
            // while 1 stays 1 and gives a white pixel.
            const float crest = std::pow(wave, 6.0f);
            std::uint8_t* pixel = &texture->rgba[static_cast<std::size_t>(y * kSize + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(150 + 105 * crest);
            pixel[1] = static_cast<std::uint8_t>(200 + 55 * crest);
            pixel[2] = 255;
            pixel[3] = 255;
        }
    return texture;
}

// A flat grid 11 vertices wide and `rows` deep, 0.1 apart, centred on the
// origin, facing up: vertex i in column i mod 11, row i / 11.
std::shared_ptr<engine::Mesh> surfaceGrid(int rows) {
    constexpr int kColumns = veradell::game::WaterController::kGridWidth;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "WaterSurface";
    std::vector<Vec3> vertices;
    std::vector<engine::Vec2> uv;
    // Eleven rows span 1.0, so z runs from -0.5 to 0.5, as x does over the eleven columns.
    const float halfDepth = 0.05f * static_cast<float>(rows - 1);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            vertices.emplace_back(0.1f * static_cast<float>(column) - 0.5f, 0.0f,
                                  0.1f * static_cast<float>(row) - halfDepth);
            // The uv grows by one per cell, so one ripple picture covers one cell, 1.2 m wide in a
            // 12 m pool. Cells after the first depend on the texture repeating.
            uv.emplace_back(static_cast<float>(column), static_cast<float>(row));
        }
    std::vector<std::uint32_t> triangles;
    for (int row = 0; row + 1 < rows; ++row)
        for (int column = 0; column + 1 < kColumns; ++column) {
            // The corners of one cell: in the first, a = 0, b = 1, c = 11 and d = 12. Fewer than
            // two rows give no cells and so no triangles.
            const auto a = static_cast<std::uint32_t>(row * kColumns + column);
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + kColumns;
            const std::uint32_t d = c + 1;
            // Both triangles wind the same way, with (c - a) x (b - a) pointing to +y like the
            // normals. Swapping two corners would turn that face downwards.
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    // Must come before setVertices, because the vertex count is read here and the list is moved
    // away there.
    mesh->setNormals(std::vector<Vec3>(vertices.size(), Vec3::up()));
    mesh->setVertices(std::move(vertices));
    mesh->setUv(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    return mesh;
}

void buildSurface(engine::World& world, SceneObject& pool, Vec3 centre, float size) {
    SceneObject& surface = world.createObject("WaterSurface", &pool.transform());
    surface.transform().setPosition(centre);
    // The grid measures 1 x 1, so the scale is the pool's size in metres. Height stays unscaled,
    // so waves do not grow with the pool.
    surface.transform().setLocalScale({size, 1.0f, size});
    auto& renderer = surface.addComponent<engine::MeshRenderer>();
    renderer.mesh = surfaceGrid(veradell::game::WaterController::kGridWidth);
    renderer.shadowCastingMode = engine::ShadowCastingMode::Off;
    auto material = std::make_shared<engine::Material>();
    material->name = "Water";
    material->setColor(Color{0.35f, 0.7f, 0.85f, 0.7f});
    material->setMainTexture(rippleTexture());
    // The colour's alpha of 0.7 needs blending for the pool below to show through.
    material->enableKeyword("_ALPHABLEND_ON");
    renderer.setSharedMaterial(material);
    auto& water = surface.addComponent<veradell::game::WaterController>();
    water.speed = 0.05f;
    water.uvAnim = true;
    water.vertexAnim = true;
}

// The rim's four sides round the water, as high as the pool is deep.
void buildRim(engine::World& world, SceneObject& pool, const PoolPlan& plan) {
    const Vec3 c = plan.centre;
    const float half = plan.size * 0.5f;
    const float middle = half + kRimWidth * 0.5f;
    // The south and north sides run past the water by a rim's width at both ends and so fill the
    // corners; west and east are just as long as the water. For a size of 12 that is 14.4 against
    // 12.
    const float across = plan.size + 2.0f * kRimWidth;
    const float y = c.y + plan.depth * 0.5f;
    const struct {
        const char* name;
        Vec3 centre;
        Vec3 size;
    } sides[] = {{"RimWest", {c.x - middle, y, c.z}, {kRimWidth, plan.depth, plan.size}},
                 {"RimEast", {c.x + middle, y, c.z}, {kRimWidth, plan.depth, plan.size}},
                 {"RimSouth", {c.x, y, c.z - middle}, {across, plan.depth, kRimWidth}},
                 {"RimNorth", {c.x, y, c.z + middle}, {across, plan.depth, kRimWidth}}};
    for (const auto& side : sides)
        block(world, side.name, side.centre, side.size, kStone).transform().setParent(&pool.transform());
    // The tiles reach from the ground to 0.02 above it, so their top does not coincide with the
    // ground and flicker.
    block(world, "PoolFloor", {c.x, c.y + 0.01f, c.z}, {plan.size, 0.02f, plan.size}, kTiles)
        .transform()
        .setParent(&pool.transform());
}

} // namespace

SceneObject& buildPool(engine::World& world, const PoolPlan& plan) {
    SceneObject& pool = world.createObject(plan.name);
    const Vec3 c = plan.centre;
    const float west = c.x - plan.size * 0.5f;
    buildRim(world, pool, plan);
    // The ramp must end at the rim's outer edge. With the water's west side at x = 34 it starts at
    // 34 - 1.2 - 6.5 = 26.3 and reaches the top at 32.8.
    slope(world, pool, "PoolRamp", {west - kRimWidth - kRampRun, c.y, c.z}, kRampRun, plan.depth, kRampWidth, true);
    // Starts on the pool floor inside the water and climbs back towards -x to the rim's inner
    // edge. It is as wide as the pool, which leaves no gap beside it.
    slope(world, pool, "PoolBeach", {west + kBeachRun, c.y, c.z}, kBeachRun, plan.depth, plan.size, false);

    const float surface = c.y + plan.depth - kSurfaceBelowRim;
    // With the ground at 0 and a depth of 2.6, the surface is at 2.3 and the feet at 1.0, so the
    // first volume is 1.0 high. The depth must exceed 1.6, or that height is zero or negative.
    const float swimmerFeet = surface - kSwimmerDepth;
    trigger(world, pool, "WaterVolume", "Water", {c.x, (c.y + swimmerFeet) * 0.5f, c.z},
            {plan.size, swimmerFeet - c.y, plan.size});
    trigger(world, pool, "WaterUnderVolume", "WaterUnder", {c.x, (c.y + surface) * 0.5f, c.z},
            {plan.size, surface - c.y, plan.size});
    buildSurface(world, pool, {c.x, surface, c.z}, plan.size);
    return pool;
}

// All players share one overlay, while each gets eyes of its own. The player pointers must not be
// null; the menu may be.
void buildUnderwaterView(engine::World& world, const std::vector<SceneObject*>& players,
                         veradell::game::MenuGame* menu) {
    SceneObject& canvas = ui::canvas(world, "CanvasUnderwater", 5);
    SceneObject& overlay = ui::panel(world, canvas, "PanelUnderwater", Color{0.05f, 0.35f, 0.4f, 0.45f});
    // The overlay is only a tint, so it must not catch pointer input meant for other UI.
    overlay.getComponent<engine::Image>()->raycastTarget = false;
    overlay.setActive(false);
    for (SceneObject* player : players) {
        SceneObject& eyes = world.createObject("UnderwaterEyes", &player->transform());
        eyes.setLayer(player->layer());
        eyes.transform().setLocalPosition({0.0f, kEyeHeight, 0.0f});
        // Kinematic and without gravity, so the eyes stay at their place on the player instead of
        // falling as a body of their own.
        auto& body = eyes.addComponent<engine::RigidBody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& sphere = eyes.addComponent<engine::SphereCollider>();
        sphere.radius = 0.05f;
        sphere.isTrigger = true;
        auto& underwater = eyes.addComponent<veradell::game::Underwater>();
        underwater.Water = overlay;
        if (menu) underwater.menuGame = *menu;
    }
}

void addPlaygroundPool(engine::World& world, SceneObject& player) {
    // With rim and ramp the pool takes up x from 12 to 30.5 and z from 16 to 28; keep that ground
    // free.
    buildPool(world, {"Pool", {24.5f, 0.0f, 22.0f}, 9.6f, 2.6f});
    buildUnderwaterView(world, {&player}, nullptr);
}

// Takes up x from 26.3 to 47.2 and z from -1.2 to 13.2, ramp and rim included.
void addTownPool(engine::World& world) { buildPool(world, {"Pool", {40.0f, 0.0f, 6.0f}, 12.0f, 2.6f}); }

} // namespace content
