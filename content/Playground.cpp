#include "content/Playground.h"

#include "content/PlayerKit.h"
#include "content/PlaygroundAnimals.h"
#include "content/PlaygroundDoors.h"
#include "content/PlaygroundItems.h"
#include "content/RagdollDummy.h"
#include "content/SceneSky.h"
#include "content/UiParts.h"
#include "content/WaterKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"

#include <cmath>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// Seen from the start, facing +z: the wall ahead, the pit to the left (A),
// the water to the right (D), the stairs behind (S), the ramp ahead right.
void buildLevel(engine::World& world) {
    const Color grass{0.35f, 0.6f, 0.3f, 1.0f};
    const Color stone{0.6f, 0.6f, 0.62f, 1.0f};
    const Color wood{0.55f, 0.4f, 0.25f, 1.0f};

    sunlight(world, engine::SkySystem::kSunLightName, {50.0f, -30.0f, 0.0f});

    block(world, "Ground", {12.0f, -0.5f, 5.0f}, {36.0f, 1.0f, 50.0f}, grass);
    // West of the ground a pit drops 40 m, deep enough for a fall to reach its
    // top speed. The ledge is the cliff on this side, the far ground the other.
    block(world, "Ledge", {-6.5f, -20.5f, 5.0f}, {1.0f, 41.0f, 50.0f}, stone);
    block(world, "PitFloor", {-12.0f, -40.5f, 5.0f}, {10.0f, 1.0f, 50.0f}, stone);
    block(world, "FarGround", {-23.0f, -20.5f, 5.0f}, {12.0f, 41.0f, 50.0f}, grass);

    block(world, "Wall", {0.0f, 1.5f, 12.5f}, {12.0f, 3.0f, 1.0f}, stone);
    block(world, "WallEast", {30.5f, 1.5f, 5.0f}, {1.0f, 3.0f, 50.0f}, stone);
    block(world, "WallSouth", {12.0f, 1.5f, -19.5f}, {38.0f, 3.0f, 1.0f}, stone);
    block(world, "WallNorth", {12.0f, 1.5f, 29.5f}, {38.0f, 3.0f, 1.0f}, stone);

    // Stairs behind the start, 0.25 m steps up to a 1.5 m landing.
    for (int i = 0; i < 6; ++i) {
        const float top = 0.25f * static_cast<float>(i + 1);
        const std::string name = "Stair" + std::to_string(i + 1);
        block(world, name.c_str(), {0.0f, top * 0.5f, -6.5f - static_cast<float>(i)}, {4.0f, top, 1.0f}, wood);
    }
    block(world, "Landing", {0.0f, 0.75f, -14.0f}, {4.0f, 1.5f, 4.0f}, wood);

    // A 15 degree ramp up to a 2 m platform, ahead and to the right.
    const float rampLength = 2.0f / std::sin(15.0f * engine::math::kDeg2Rad);
    block(world, "Ramp", {16.0f, 1.0f - 0.05f, 10.0f}, {3.0f, 0.1f, rampLength}, wood, Quat::euler(-15.0f, 0.0f, 0.0f));
    block(world, "Platform", {16.0f, 1.0f, 10.0f + rampLength * 0.5f * std::cos(15.0f * engine::math::kDeg2Rad) + 2.0f},
          {3.0f, 2.0f, 4.0f}, wood);

    SceneObject& water = world.createObject("Water");
    water.setTag("Water");
    water.setLayer(engine::Layers::kWater);
    water.transform().setPosition({9.0f, 1.0f, 0.0f});
    water.transform().setLocalScale({8.0f, 2.0f, 8.0f});
    water.addComponent<engine::BoxCollider>().isTrigger = true;
    paint(water, "box", Color{0.2f, 0.4f, 0.9f, 0.5f});

    block(world, "Crate", {-3.0f, 0.5f, 6.0f}, {1.0f, 1.0f, 1.0f}, wood);
    block(world, "Barrel", {4.0f, 0.6f, 9.0f}, {0.8f, 1.2f, 0.8f}, wood);
    block(world, "Rock", {20.0f, 0.4f, -6.0f}, {2.0f, 0.8f, 1.5f}, stone);
}

// A strip along the top of the screen that says which keys do what.
void buildHelp(engine::World& world) {
    SceneObject& canvas = ui::canvas(world, "Canvas");
    SceneObject& strip = ui::area(world, canvas, "PanelHelp", {0.0f, 330.0f}, {760.0f, 48.0f});
    ui::panel(world, strip, "Background", Color{0.0f, 0.0f, 0.0f, 0.55f});
    ui::onDark(ui::label(world, strip, "Text", "ui_playground_help", {0.0f, 0.0f}, {740.0f, 44.0f}, 24));
}

// The hub carries the player, the camera rig, the sound template and, with
// them, the interaction marker and the sounds of what the player uses.
veradell::game::GameState& buildHub(engine::World& world, SceneObject& player, SceneObject& rig) {
    auto& hub = world.createObject("GameState").addComponent<veradell::game::GameState>();
    hub.CurrentPlayer = player;
    hub.MainCameraGame = rig;
    world.createObject("SoundPlayers").addComponent<engine::AudioSource>().spatialBlend = 1.0f;
    return hub;
}

void buildPlayground(engine::World& world) {
    world.createObject("InputController").addComponent<veradell::game::InputController>();
    buildHelp(world);
    buildLevel(world);
    buildRagdollDummy(world, {2.5f, 0.0f, 4.0f});
    SceneObject& player = buildPlayer(world, Vec3::zero());
    addPlaygroundDoors(world, player);
    SceneObject& rig = buildCameraRig(world, &player);
    veradell::game::GameState& hub = buildHub(world, player, rig);
    // A still sky: mid-morning until N turns it to night.
    addSky(world, player, rig).timeProgress = false;
    addPlaygroundPool(world, player);
    addPlaygroundItems(world, hub);
    addPlaygroundAnimals(world);
}

} // namespace

void definePlayground(engine::World& world) { world.scenes().define(kPlaygroundScene, buildPlayground); }

} // namespace content
