#pragma once

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace veradell::game {
class MenuGame;
}

namespace content {

// The town's car, parked on the street: get in with F, drive with W A S D
// (Space the handbrake), L the headlights, C the camera, F or Escape gets
// out. South of the houses, a time-trial course with its own car, started
// from the yellow pad beside its start line.
void addTownCar(engine::World& world, veradell::game::MenuGame& menu, engine::SceneObject& cameraRig);

} // namespace content
