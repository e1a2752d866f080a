#include "content/PlaygroundDoors.h"

#include "content/DoorKit.h"
#include "content/PlayerKit.h"

#include "engine/core/World.h"

namespace content {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float kWallHeight = 2.8f;
constexpr float kThickness = 0.3f;

// A wall along x (at z) or along z (at x) from `from` to `to`.
void wallAlongX(engine::World& world, const char* name, float z, float from, float to, Color color) {
    block(world, name, {(from + to) * 0.5f, kWallHeight * 0.5f, z}, {to - from, kWallHeight, kThickness}, color);
}

void wallAlongZ(engine::World& world, const char* name, float x, float from, float to, Color color) {
    block(world, name, {x, kWallHeight * 0.5f, (from + to) * 0.5f}, {kThickness, kWallHeight, to - from}, color);
}

// Room A (x 14 to 21) opens north through a gap; room B (x 21 to 28) is
// reached only through the door in the wall between them.
void buildRooms(engine::World& world) {
    const Color plaster{0.85f, 0.8f, 0.7f, 1.0f};
    const Color wood{0.45f, 0.28f, 0.16f, 1.0f};
    constexpr float kNorth = -10.5f, kSouth = -18.5f;
    constexpr float kDoorFrom = -15.1f, kDoorTo = -13.9f, kDoorHeight = 2.4f;
    wallAlongX(world, "RoomWallNorthWest", kNorth, 14.0f, 16.5f, plaster);
    wallAlongX(world, "RoomWallNorthEast", kNorth, 18.5f, 28.0f, plaster);
    wallAlongX(world, "RoomWallSouth", kSouth, 14.0f, 28.0f, plaster);
    wallAlongZ(world, "RoomWallWest", 14.0f, kSouth, kNorth, plaster);
    wallAlongZ(world, "RoomWallEast", 28.0f, kSouth, kNorth, plaster);
    wallAlongZ(world, "RoomWallMiddleSouth", 21.0f, kSouth, kDoorFrom, plaster);
    wallAlongZ(world, "RoomWallMiddleNorth", 21.0f, kDoorTo, kNorth, plaster);
    block(world, "RoomLintel", {21.0f, (kDoorHeight + kWallHeight) * 0.5f, (kDoorFrom + kDoorTo) * 0.5f},
          {kThickness, kWallHeight - kDoorHeight, kDoorTo - kDoorFrom}, plaster);
    // Turned 90 degrees the leaf reaches south along -z and its front faces
    // room B, so that it swings away from a player coming from room A.
    buildDoor(world, "RoomDoor", {21.0f, 0.0f, kDoorTo - 0.02f}, 90.0f, kDoorTo - kDoorFrom - 0.04f,
              kDoorHeight - 0.02f, wood);
}

} // namespace

void addPlaygroundDoors(engine::World& world, engine::SceneObject& player) {
    addInteractionProbe(world, {&player});
    buildRooms(world);
    // Behind the start on the right, between the stairs and the water, both
    // facing west.
    buildChair(world, "Chair", {3.0f, 0.0f, -3.0f}, -90.0f, Color{0.3f, 0.45f, 0.7f, 1.0f});
    buildOldSeat(world, "OldSeat", {3.0f, 0.0f, -6.0f}, -90.0f, Color{0.6f, 0.3f, 0.3f, 1.0f});
}

} // namespace content
