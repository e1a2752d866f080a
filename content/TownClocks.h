#pragma once

namespace engine {
class World;
} // namespace engine

namespace content {

// Wall clocks on the device's time: one beside the classroom's blackboard,
// one over the school's door.
void addTownClocks(engine::World& world);

} // namespace content
