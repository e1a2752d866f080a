#pragma once

#include "game/npc/NPCcontroller.h"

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

// A spawner named `spawnerName` for the roster file under the assets
// ("npcs/town.json"), its NPCs placed under `root`, with templates of that
// mode; the first spawner of a scene builds the cosmetics catalogue.
veradell::game::NPCManagerv2&
addNpcSpawner(engine::World& world, std::string_view rosterFile, engine::SceneObject& root,
              veradell::game::NPCcontroller::NPCmode mode = veradell::game::NPCcontroller::NPCmode::Stand,
              std::string_view spawnerName = "NPCManager");

// The students, teachers and townspeople of the school yard, the plaza and
// the street, under `root`, which the menu shows while playing: those who
// stand, those who walk round the town's places and a ring of dancers; who
// is knocked down gets up again after a while.
void addTownPeople(engine::World& world, engine::SceneObject& root);

} // namespace content
