#pragma once

namespace engine {
class SceneObject;
class SkySystem;
class World;
} // namespace engine

namespace content {

// The sky over the town: it takes over the town's sun ("Directional Light"),
// follows the player, renders for the game camera under the rig, and starts
// at a clear spring mid-morning with its clock running.
engine::SkySystem& addTownSky(engine::World& world, engine::SceneObject& player, engine::SceneObject& cameraRig);

} // namespace content
