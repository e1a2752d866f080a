#pragma once

namespace engine {
class World;
}

namespace veradell::game {
class GameState;
}

namespace content {

// The quest marker, and a delivery quest that Lucía offers on the plaza's
// west side: three boxes from beside her to the school's front. Its stage
// goes in the town spawner's EventsList after the challenges (index 2).
void addTownDelivery(engine::World& world, veradell::game::GameState& hub);

} // namespace content
