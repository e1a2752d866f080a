#pragma once

#include "engine/math/Vec3.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine::bench {

// A box of the town: its centre, half extents and turn about +Y (radians).
struct TownBox {
    Vec3 centre;
    Vec3 halfExtents;
    float yaw = 0.0f;
};

// Where an NPC starts (the centre of its capsule) and how fast it walks its first leg.
struct TownSpawn {
    Vec3 centre;
    float speed = 0.0f;
};

struct TownLayout {
    std::vector<TownBox> boxes; // the first is the ground
    std::vector<TownSpawn> spawns;
};

// Reads "box,x,y,z,ex,ey,ez,yaw" and "npc,x,y,z,speed" lines; "#" starts a
// comment line. Throws std::runtime_error naming the file and line.
TownLayout readTownLayout(const std::filesystem::path& file);

} // namespace engine::bench
