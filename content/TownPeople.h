#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace veradell::game {
class NPCManagerv2;
}

// The town's people: the girl and boy NPC bodies, the cosmetics catalogue
// they dress from, and a spawner that reads a roster file.
namespace content {

// A spawner for the roster file under the assets ("npcs/town.json"), its
// NPCs placed under the object "NPC", with the templates and the catalogue.
veradell::game::NPCManagerv2& addNpcSpawner(engine::World& world, std::string_view rosterFile);

// The students, teachers and townspeople of the school yard, the plaza and
// the street.
void addTownPeople(engine::World& world);

} // namespace content
