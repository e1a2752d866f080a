#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace content {

// A humanoid dummy made of boxes on a skeleton built in code, standing with
// its feet at `feet`: Space knocks it down as a ragdoll and two seconds
// later it gets up again, blending back into its standing pose.
engine::SceneObject& buildRagdollDummy(engine::World& world, engine::Vec3 feet);

} // namespace content
