#pragma once

#include "engine/math/Vec3.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace veradell::game {
class MenuGame;
}

// Water to swim in: a raised pool with a ramp up to its rim and a beach
// down into it, its moving surface, and what the player needs to see and
// hear under it.
namespace content {

struct PoolPlan {
    std::string name;
    engine::Vec3 centre; // of the water's footprint, on the ground
    float size = 12.0f;  // the water is size x size
    float depth = 2.6f;  // from the ground to the rim's top
};

// The rim, the ramp up to it on the -x side, the beach from it down into the
// water, the "Water" volume (its top lies 1.3 m under the surface, where a
// swimmer's feet float), the "WaterUnder" volume (all the water below the
// surface) and the surface itself. Returns the pool's root.
engine::SceneObject& buildPool(engine::World& world, const PoolPlan& plan);

// The underwater overlay, and on each player body the eyes that switch it on,
// with the menu's underwater sound mix when there is a menu.
void buildUnderwaterView(engine::World& world, const std::vector<engine::SceneObject*>& players,
                         veradell::game::MenuGame* menu);

// A deep pool in the playground's north-east corner.
void addPlaygroundPool(engine::World& world, engine::SceneObject& player);
// A pool east of the town's plaza; the town adds the view for its bodies.
void addTownPool(engine::World& world);

} // namespace content
