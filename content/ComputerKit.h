#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace content {

// A desk with a computer under `parent`, at `position` in the parent's space
// and turned to `yaw` degrees: the user stands at the desk's +z side, where
// F (or the touch "Talk" button) switches the computer on and off. Every
// computer shares one set of screens, made the first time.
engine::SceneObject& buildComputer(engine::World& world, engine::SceneObject& parent, engine::Vec3 position, float yaw);

} // namespace content
