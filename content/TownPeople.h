#pragma once

#include <string_view>

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace veradell::game {
class NPCManagerv2;
}

// The town's people: the girl and boy NPC bodies, the cosmetics catalogue
// they dress from, and a spawner that reads a roster file.
namespace content {

// A spawner for the roster file under the assets ("npcs/town.json"), its
// NPCs placed under `root`, with the templates and the catalogue.
veradell::game::NPCManagerv2& addNpcSpawner(engine::World& world, std::string_view rosterFile,
                                            engine::SceneObject& root);

// The students, teachers and townspeople of the school yard, the plaza and
// the street, under `root`, which the menu shows while playing.
void addTownPeople(engine::World& world, engine::SceneObject& root);

} // namespace content
