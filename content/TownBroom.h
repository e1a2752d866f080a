#pragma once

namespace engine {
class World;
}

namespace content {

// A flying broom parked beside the dance room, west of the plaza: walk up
// and press F (the touch "Talk" button, a pad's action) to mount it, and F
// again to get off where it floats. While riding, W and S push it forward
// and back, A and D turn, Space climbs, Left Control dives, Left Shift
// speeds it up, and the view's rim darkens.
void addTownBroom(engine::World& world);

} // namespace content
