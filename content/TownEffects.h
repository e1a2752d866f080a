#pragma once

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace content {

// The town camera's screen effects: the view waves while the player's eyes
// are under the pool's surface. (Riding the broom darkens the view's rim:
// see TownBroom.)
void addTownScreenEffects(engine::World& world, engine::SceneObject& cameraRig);

} // namespace content
