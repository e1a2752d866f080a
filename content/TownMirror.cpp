/*
 * Builds a small room from blocks and hangs a reflecting pane on its north wall. The public
 * function derives the walls, roof and frame from the room's centre and size, then passes the
 * pane's place and size to a local builder that sets up mesh, material and reflection. Moving the
 * room or changing its size means editing the constants, though the frame and the pane keep fixed
 * sizes.
 */
#include "content/TownMirror.h"

#include "content/PlayerKit.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/MeshRenderer.h"
#include "game/fx/MirrorReflection.h"

#include <memory>
#include <string>

namespace content {
namespace {

constexpr engine::Vec3 kRoomCentre{-27.0f, 0.0f, 6.0f};
constexpr float kRoomWidth = 9.0f; // along x
constexpr float kRoomDepth = 8.0f; // along z
constexpr float kWallHeight = 3.4f;

void buildMirror(engine::World& world, engine::Vec3 centre, float width, float height) {
    engine::SceneObject& mirror = world.createObject("DanceMirror");
    mirror.transform().setPosition(centre);
    // The grid's up (the mirror's normal) faces south, into the room; its depth runs upwards.
    mirror.transform().setRotation(engine::Quat::lookRotation(engine::Vec3::up(), engine::Vec3::back()));
    // After the rotation the grid's own z axis points up, so the height goes into the third
    // component and not the second.
    mirror.transform().setLocalScale({width, 1.0f, height});
    auto& renderer = mirror.addComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::primitive("grid");
    renderer.shadowCastingMode = engine::ShadowCastingMode::Off;
    auto glass = std::make_shared<engine::Material>(std::string(engine::shaders::kMirror));
    glass->name = "MirrorGlass";
    glass->setColor(engine::Color(0.92f, 0.96f, 1.0f));
    glass->setRenderTexture("_ReflectionTex", nullptr);
    renderer.setSharedMaterial(glass);
    auto& reflection = mirror.addComponent<veradell::game::MirrorReflection>();
    reflection.m_TextureSize = 512;
}

} // namespace

void addTownMirror(engine::World& world) {
    const engine::Color wood{0.55f, 0.38f, 0.24f};
    const engine::Color plaster{0.93f, 0.88f, 0.8f};
    const engine::Color frame{0.3f, 0.2f, 0.12f};
    // The inner face of the back wall: 6 + 8 / 2 = 10. The wall is 0.3 thick, so its centre lies
    // 0.15 behind this.
    const float north = kRoomCentre.z + kRoomDepth * 0.5f;
    block(world, "DanceFloor", {kRoomCentre.x, 0.03f, kRoomCentre.z}, {kRoomWidth, 0.06f, kRoomDepth}, wood);
    block(world, "DanceWall", {kRoomCentre.x, kWallHeight * 0.5f, north + 0.15f}, {kRoomWidth, kWallHeight, 0.3f},
          plaster);
    for (int side : {-1, 1}) {
        // Half the wall's thickness is taken off so that its outer face is flush with the floor's
        // edge: 4.5 - 0.15 = 4.35 to either side of the centre. Each side wall covers only the
        // northern 3 of the 8 units of depth.
        const float x = kRoomCentre.x + static_cast<float>(side) * (kRoomWidth * 0.5f - 0.15f);
        block(world, side < 0 ? "DanceWallWest" : "DanceWallEast", {x, kWallHeight * 0.5f, north - 1.5f},
              {0.3f, kWallHeight, 3.0f}, plaster);
    }
    block(world, "DanceRoof", {kRoomCentre.x, kWallHeight + 0.1f, kRoomCentre.z},
          {kRoomWidth + 0.4f, 0.2f, kRoomDepth + 0.4f}, frame);
    block(world, "DanceMirrorFrame", {kRoomCentre.x, 1.55f, north - 0.03f}, {6.2f, 2.5f, 0.06f}, frame);
    // The frame fills z 9.94 to 10, so the pane at 9.93 hangs 0.01 in front of it and the two
    // surfaces do not coincide. Being 0.2 smaller in both directions, it leaves a border of 0.1
    // all round.
    buildMirror(world, {kRoomCentre.x, 1.55f, north - 0.07f}, 6.0f, 2.3f);
}

} // namespace content
