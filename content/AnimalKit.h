#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/Vec3.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class World;
} // namespace engine

// The town's animals, built from simple shapes with their clips and sounds
// made here. Each stands with its feet at `feet`, facing +z, and walks on the
// navigation mesh with its AnimalController stepped by an AnimalStepDriver;
// the caller gives it its patrol points.
namespace content {

// The player is noticed this far from an animal's feet (its trigger volume).
constexpr float kDogNotice = 3.0f;
constexpr float kChickenNotice = 2.5f;

// Two short woofs; a chicken's "bok-bok"; its squawk when it is startled.
std::shared_ptr<const engine::AudioClip> barkSound();
std::shared_ptr<const engine::AudioClip> cluckSound();
std::shared_ptr<const engine::AudioClip> squawkSound();

// A patrolling dog: it stops and barks while the player is near.
engine::SceneObject& buildDog(engine::World& world, const std::string& name, engine::Vec3 feet);
// A chicken that runs from the player and can be caught and carried.
engine::SceneObject& buildChicken(engine::World& world, const std::string& name, engine::Vec3 feet);

// Gives the animal patrol points at `places` (objects named after it,
// "<name>Place1", ...) and puts it at the first one: it walks between them
// all, waiting `wait` seconds at each, its first arrival included. A dog
// stops three metres short of a point: keep its points farther apart.
engine::SceneObject& addPatrol(engine::World& world, engine::SceneObject& animal,
                               const std::vector<engine::Vec3>& places, float wait = 4.0f);

} // namespace content
