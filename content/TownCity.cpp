/*
 * Dresses the town for seasons and night: it gives the ground and the tree crowns shared
 * materials, sets up street lamps, and hands all of these to one CityManager, which
 * CityManagerSchedule then refers to. The ground and the trees are found by path, so they must be
 * built before addTownCity runs; if either is missing, its material is skipped and the rest goes
 * on.
 */
#include "content/TownCity.h"

#include "content/PlayerKit.h"

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/events/CityManager.h"
#include "game/events/CityManagerSchedule.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;

constexpr int kTextureSize = 128;

// Blotches of `light` and `dark`, the same pattern for every season.
std::shared_ptr<const engine::Texture2D> speckled(const char* name, Color light, Color dark) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = name;
    texture->width = kTextureSize;
    texture->height = kTextureSize;
    texture->rgba.resize(static_cast<std::size_t>(kTextureSize) * kTextureSize * 4);
    // Starts from the same value on each call, which is what makes two textures match blotch for
    // blotch. Bits 8 to 15 give the blend: 0 is `light`, 255 is `dark`.
    std::uint32_t seed = 0x2545F491u;
    for (std::size_t pixel = 0; pixel < texture->rgba.size() / 4; ++pixel) {
        seed = seed * 1664525u + 1013904223u;
        const float t = static_cast<float>((seed >> 8) & 0xFFu) / 255.0f;
        const auto channel = [t](float a, float b) {
            // Adding 0.5 rounds to the nearest byte: 0.42 gives 107.1 and is stored as 107.
            return static_cast<std::uint8_t>(std::clamp(a + (b - a) * t, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        texture->rgba[pixel * 4] = channel(light.r, dark.r);
        texture->rgba[pixel * 4 + 1] = channel(light.g, dark.g);
        texture->rgba[pixel * 4 + 2] = channel(light.b, dark.b);
        texture->rgba[pixel * 4 + 3] = 255;
    }
    return texture;
}

// The ground's material, white under the grass texture.
void dressGrass(engine::World& world, veradell::game::CityManager& city) {
    // Index 0 is the green texture and index 1 the autumn one. Both are stored before the ground
    // is looked up, and the new material below starts with index 0.
    city.GrassTexture = {speckled("grass", Color(0.42f, 0.68f, 0.34f), Color(0.3f, 0.55f, 0.26f)),
                         speckled("grass_autumn", Color(0.72f, 0.62f, 0.3f), Color(0.55f, 0.42f, 0.22f))};
    SceneObject* ground = world.findPath("/Ground");
    auto* renderer = ground ? ground->getComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    auto grass = std::make_shared<engine::Material>();
    grass->name = "Grass";
    grass->setMainTexture(city.GrassTexture[0]);
    renderer->setSharedMaterial(grass);
    city.GrassMaterial = {grass};
}

// One leaf material for every crown: a pale green texture the season tints
// (white keeps it green, orange turns it autumn-brown).
void dressLeaves(engine::World& world, veradell::game::CityManager& city) {
    SceneObject* trees = world.findPath("/Arboles");
    if (!trees) return;
    auto leaves = std::make_shared<engine::Material>();
    leaves->name = "Leaves";
    leaves->setMainTexture(speckled("leaves", Color(0.62f, 0.88f, 0.35f), Color(0.38f, 0.62f, 0.2f)));
    // Looks at direct children only and picks crowns by name, so trunks keep their material. As
    // the crowns share one material, a single tint recolours them all.
    for (std::size_t i = 0; i < trees->transform().childCount(); ++i) {
        SceneObject& child = trees->transform().child(i)->object();
        if (child.name().find("Crown") == std::string::npos) continue;
        if (auto* renderer = child.getComponent<engine::MeshRenderer>()) renderer->setSharedMaterial(leaves);
    }
    city.LeaftTrees = {leaves};
}

// A post with a lamp on top, at the street's edge.
engine::Light& streetLamp(engine::World& world, int number, float x, float z) {
    const std::string name = "StreetLamp" + std::to_string(number);
    block(world, name.c_str(), {x, 2.0f, z}, {0.14f, 4.0f, 0.14f}, Color(0.2f, 0.2f, 0.22f));
    SceneObject& head = world.createObject(name + "Head");
    head.transform().setPosition({x, 4.1f, z});
    head.transform().setLocalScale({0.45f, 0.35f, 0.45f});
    paint(head, "sphere", Color(1.0f, 0.93f, 0.7f));
    // Kept apart from the head so it doesn't inherit the head's scale, and placed below it, since
    // the sphere's underside is at about 3.9. Only the light component is off; the lamp itself
    // stays visible by day.
    SceneObject& glow = world.createObject(name + "Light");
    glow.transform().setPosition({x, 3.7f, z});
    auto& light = glow.addComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = Color(1.0f, 0.8f, 0.5f);
    light.intensity = 2.2f;
    light.range = 14.0f;
    light.setEnabled(false);
    return light;
}

} // namespace

void addTownCity(engine::World& world) {
    SceneObject& object = world.createObject("CityManager");
    auto& city = object.addComponent<veradell::game::CityManager>();
    dressGrass(world, city);
    dressLeaves(world, city);
    const float lampX[] = {-48.0f, -28.0f, -8.0f, 12.0f, 32.0f, 52.0f};
    // Lamps alternate between the street's two edges, 20 m apart along x: i = 1 gives StreetLamp2
    // at (-28, -7.4). Neighbours are about 22 m apart, so their 14 m ranges overlap.
    for (int i = 0; i < 6; ++i)
        city.ligthsCollection.push_back(streetLamp(world, i + 1, lampX[i], i % 2 == 0 ? -16.6f : -7.4f));
    object.addComponent<veradell::game::CityManagerSchedule>().city = city;
}

} // namespace content
