/*
 * Creates the spawner of the walking NPCs and the list of points that goes with it. The spawner
 * comes first because the list is linked to it; after that, each row of a constant table becomes a
 * scene object whose transform is appended to the list. A new place therefore needs only a new
 * row, at the right position in the round.
 */
#include "content/TownWalkers.h"

#include "content/TownPeople.h"

#include "engine/core/World.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCPlaces.h"

namespace content {
namespace {

struct Place {
    const char* name;
    engine::Vec3 at;
};

// Round the town in walking order: down the plaza's west side to the street,
// along the shops, and back up the east side to the school.
constexpr Place kPlaces[] = {
    {"SchoolGate", {4.0f, 0.0f, 23.0f}},          {"BenchWestNorth", {-7.6f, 0.0f, 14.0f}},
    {"BenchWestSouth", {-7.6f, 0.0f, 6.0f}},      {"CornerWest", {-15.5f, 0.0f, -7.4f}},
    {"ShopFrontFarWest", {-24.0f, 0.0f, -17.4f}}, {"ShopFrontWest", {-6.5f, 0.0f, -17.4f}},
    {"ShopFrontEast", {6.5f, 0.0f, -17.4f}},      {"ShopFrontFarEast", {24.0f, 0.0f, -17.4f}},
    {"CornerEast", {15.5f, 0.0f, -7.4f}},         {"BenchEastSouth", {7.6f, 0.0f, 6.0f}},
    {"BenchEastNorth", {7.6f, 0.0f, 14.0f}},
};

} // namespace

veradell::game::NPCManagerv2& addTownWalkers(engine::World& world, engine::SceneObject& root) {
    using veradell::game::NPCcontroller;
    auto& spawner =
        addNpcSpawner(world, "npcs/town-walkers.json", root, NPCcontroller::NPCmode::AI, "NPCManagerWalkers");

    engine::SceneObject& list = world.createObject("WalkPlaces");
    auto& places = list.addComponent<veradell::game::NPCPlaces>();
    places.spawner = spawner;
    for (const Place& place : kPlaces) {
        engine::SceneObject& point = world.createObject(place.name, &list.transform());
        point.transform().setPosition(place.at);
        // Appending in table order keeps the walking order: SchoolGate becomes entry 0 and
        // BenchEastNorth entry 10. The list refers to the objects' transforms and not to the
        // table.
        places.places.emplace_back(point.transform());
    }
    return spawner;
}

} // namespace content
