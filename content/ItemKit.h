#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/Vec3.h"

#include <memory>

namespace engine {
class SceneObject;
class Transform;
class World;
} // namespace engine

namespace veradell::game {
class GameState;
}

// The items the player can carry, built from simple shapes, the sounds that
// go with them and the interaction marker that points at them.
namespace content {

// A grip sound, and the lamp switch: a click on at 0.6-0.8 s and off at 1.2-1.4 s.
std::shared_ptr<const engine::AudioClip> pickupSound();
std::shared_ptr<const engine::AudioClip> lanternSound();

// Each item lies on the ground at `at`, under `parent` when one is given,
// which it returns under when dropped when `returnsToParent`. The grip is the
// item's origin and the item reaches along its own +y.
engine::SceneObject& batItem(engine::World& world, const char* name, engine::Vec3 at, engine::Transform* parent,
                             bool returnsToParent = true);
engine::SceneObject& knifeItem(engine::World& world, const char* name, engine::Vec3 at, engine::Transform* parent,
                               bool returnsToParent = true);
// Its light is off until the player switches it on.
engine::SceneObject& lampItem(engine::World& world, const char* name, engine::Vec3 at, engine::Transform* parent,
                              bool returnsToParent = true);
engine::SceneObject& umbrellaItem(engine::World& world, const char* name, engine::Vec3 at, engine::Transform* parent,
                                  bool returnsToParent = true);
// A box carried in both arms, standing on `at`.
engine::SceneObject& boxItem(engine::World& world, const char* name, engine::Vec3 at, engine::Transform* parent);

// The hub's interaction marker: the pointer on the game camera with its icon
// on `canvas`, and the prompt that says what the use button does.
void buildInteractionMarker(engine::World& world, veradell::game::GameState& hub, engine::SceneObject& canvas);

} // namespace content
