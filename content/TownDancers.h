#pragma once

#include <memory>

namespace engine {
class AudioClip;
class SceneObject;
class World;
} // namespace engine

namespace veradell::game {
class NPCManagerv2;
}

namespace content {

// A cumbia of a few bars on a small loop, written in code: bass on the beat,
// a guiro's scrape between, a marimba-like tune over them.
std::shared_ptr<const engine::AudioClip> plazaDanceMusic();

// Six townspeople dancing in a ring in the plaza round a small speaker that
// plays the cumbia quietly, under `root`; returns their spawner.
veradell::game::NPCManagerv2& addTownDancers(engine::World& world, engine::SceneObject& root);

} // namespace content
