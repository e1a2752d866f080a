#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

inline const std::string kPlaygroundScene = "Playground";

// A test ground for the player character: ground, walls, a ramp, stairs, a
// ledge above a deep pit, a water volume, a few obstacles, a ragdoll dummy
// that Space knocks down and that gets up again, the camera rig, the input
// state and a player model that plays when the scene starts.
void definePlayground(engine::World& world);

} // namespace content
