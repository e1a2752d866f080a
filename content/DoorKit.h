#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class World;
} // namespace engine

// Doors, chairs and seats the scenes place, and the player's reach for them.
namespace content {

// The layer the player's probe searches for things to use.
constexpr int kInteractableLayer = 10;

// Names the interactable layer, gives each player body its probe on it and
// puts the chairs' prompt at the foot of the screen (for whichever body the
// hub plays).
void addInteractionProbe(engine::World& world, const std::vector<engine::SceneObject*>& players);

// A swinging door `width` x `height` hung at `hinge` (its foot), turned to
// `yaw` degrees: the leaf reaches along the door's +x from the hinge, its
// trigger boxes stand before its front (+z) and its back. "Open1" swings the
// leaf towards the front, "Open2" towards the back.
engine::SceneObject& buildDoor(engine::World& world, const std::string& name, engine::Vec3 hinge, float yaw,
                               float width, float height, engine::Color color);

// A hollow building of `size` centred on `centre`, walls `color`, with a
// door in the middle of its front wall: the wall at its -z side when
// `frontTowardsMinusZ`, else at its +z side. The door swings inwards.
engine::SceneObject& buildBuilding(engine::World& world, const std::string& name, engine::Vec3 centre,
                                   engine::Vec3 size, engine::Color color, bool frontTowardsMinusZ);

// A chair standing at `feet`, its sitter facing the chair's +z after turning
// it to `yaw` degrees; the player sits with the interaction button.
engine::SceneObject& buildChair(engine::World& world, const std::string& name, engine::Vec3 feet, float yaw,
                                engine::Color color);
// A backless bench for one sitter, 1.6 m long, placed like a chair.
engine::SceneObject& buildBench(engine::World& world, const std::string& name, engine::Vec3 feet, float yaw,
                                engine::Color color);
// An older seat: the use button seats the player standing at its trigger.
engine::SceneObject& buildOldSeat(engine::World& world, const std::string& name, engine::Vec3 feet, float yaw,
                                  engine::Color color);

} // namespace content
