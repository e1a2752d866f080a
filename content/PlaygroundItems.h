#pragma once

namespace engine {
class World;
}

namespace veradell::game {
class GameState;
}

namespace content {

// Beside the start, to the left (A): a bat, a knife, a lamp, an umbrella and
// a box to carry in both arms, with the hub's interaction marker and the use
// prompt. N turns the sky to night and back
// for trying the lamp.
void addPlaygroundItems(engine::World& world, veradell::game::GameState& hub);

} // namespace content
