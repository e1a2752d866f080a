#pragma once

#include "engine/math/Vec3.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
struct AudioClip;
class SceneObject;
struct Sprite;
class World;
} // namespace engine

// What the ghost story looks and sounds like, made in code: the ghost, the
// dust of the intro, the notes' photos and the story's sounds.
namespace content {

// Where the ghost stands in one act and which way it looks (yaw, degrees).
struct GhostPlace {
    engine::Vec3 feet;
    float yaw = 0.0f;
};

// A pale see-through girl with long dark hair, hovering. It waits out of
// sight until its animation's "Next", "Next1" or "Next2" brings it to the
// first, second or third place, rising there. Built inactive.
engine::SceneObject& buildGhostFigure(engine::World& world, const char* name, const std::array<GhostPlace, 3>& places);

// Motes of dust drifting round `centre`. Built inactive.
engine::SceneObject& buildParticles(engine::World& world, const char* name, engine::Vec3 centre);

// Sepia photos of the three notes: the house, the well, the grave.
std::vector<std::shared_ptr<const engine::Sprite>> notePhotos();

// Wind and far crickets, a loop.
std::shared_ptr<const engine::AudioClip> townAmbienceSound();
// A sheet of paper unfolded.
std::shared_ptr<const engine::AudioClip> paperSound();

} // namespace content
