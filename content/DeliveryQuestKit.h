#pragma once

#include "engine/math/Vec3.h"

#include <vector>

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace veradell::game {
class EventSeason;
class GameState;
class PlacesEvent;
} // namespace veradell::game

namespace content {

// Where a delivery quest's boxes start (the first box; the others follow in
// a row towards -x, 2 m apart), the spot each box goes to, and where the
// marker points once every box is delivered. Town coordinates.
struct DeliveryRoute {
    engine::Vec3 spawn;
    std::vector<engine::Vec3> places;
    engine::Vec3 finalTarget;
};

// The September 15 delivery: boxes from the street to three house doors, then
// back to the plaza.
DeliveryRoute september15Route();

// Builds a delivery quest on `stage` (the object the seasonal event activates
// for this stage; it should be inactive): the box template, the spawn point,
// one delivery spot per place and the final target, all under `stage`. The
// quest starts when the stage is first activated and, once every box is
// delivered, moves `season` (may be null) to its next stage.
veradell::game::PlacesEvent& addDeliveryQuest(engine::World& world, engine::SceneObject& stage,
                                              veradell::game::EventSeason* season,
                                              const DeliveryRoute& route = september15Route());

// The quest marker on the hub's game camera: the hub's Waypointer icon with a
// distance readout under it. Disabled until a quest shows it.
void addMissionWaypoint(engine::World& world, veradell::game::GameState& hub);

} // namespace content
