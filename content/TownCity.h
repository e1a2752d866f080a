#pragma once

namespace engine {
class World;
} // namespace engine

namespace content {

// The town's CityManager: six street lamps that burn from 19:00 to 07:00 of
// the sky's clock, and the grass and the trees' leaves dressed for the
// season (autumn turns them orange) two seconds after the town starts.
void addTownCity(engine::World& world);

} // namespace content
