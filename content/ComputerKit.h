#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace content {

// A computer standing on a desk top at `position` in `parent`'s space, turned
// to `yaw` degrees: the user stands on the floor at its +z side, where F (or
// the touch "Talk" button) switches it on and off. Every computer shares one
// set of screens, made the first time.
engine::SceneObject& buildComputer(engine::World& world, engine::SceneObject& parent, engine::Vec3 position, float yaw);

} // namespace content
