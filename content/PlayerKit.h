#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace engine {
class AnimationController;
class MeshRenderer;
class SceneObject;
class World;
} // namespace engine

// Pieces that more than one scene builds from: painted blocks, the player
// model and the camera rig that follows it.
namespace content {

// The player's own layer, which the camera arm looks through.
constexpr int kPlayerLayer = 8;

engine::MeshRenderer& paint(engine::SceneObject& object, const char* shape, engine::Color color);

// A painted shape below `parent`, centred on `centre` in its space and scaled
// to `size`, with no collider.
engine::SceneObject& paintedPart(engine::World& world, const char* name, engine::SceneObject& parent,
                                 engine::Vec3 centre, engine::Vec3 size, engine::Color color,
                                 const char* shape = "box");

// A solid box: a unit cube scaled to `size`, centred on `centre`.
engine::SceneObject& block(engine::World& world, const char* name, engine::Vec3 centre, engine::Vec3 size,
                           engine::Color color, engine::Quat rotation = engine::Quat::identity());

// A directional light turned to `euler` (degrees) that casts soft shadows.
engine::SceneObject& sunlight(engine::World& world, const char* name, engine::Vec3 euler);

// The player model: capsule, motor, actions, the girl body with a ponytail and
// her clips (a plain capsule when the model files are missing), the movement driver
// and the guard against falling out of the world, standing with its feet at `feet`.
engine::SceneObject& buildPlayer(engine::World& world, engine::Vec3 feet);

// Gives a body that has its capsule, motor, actions and model (as
// buildPlayer makes them) the rest of a player: the animation graph and its
// driver, the hand that carries items with their poses, the movement driver
// and the guard against falling out of the world.
engine::AnimationController& equipPlayer(engine::World& world, engine::SceneObject& player);

// Every object tagged "Player" at or below `root`, in hierarchy order.
std::vector<engine::SceneObject*> playerBodies(engine::SceneObject& root);

// "CameraRig" with the camera at GlobalsKeys::CameraPath below it. The rig
// follows the CameraTest's Player (`player`, or one given later) and the arm
// keeps the camera out of walls.
engine::SceneObject& buildCameraRig(engine::World& world, engine::SceneObject* player);

} // namespace content
