#pragma once

namespace engine {
class World;
}

namespace veradell::game {
class GameState;
}

namespace content {

// The advert wrapper's object, which survives scene loads; the hub's `ads`
// names it.
void addAdverts(engine::World& world, veradell::game::GameState& hub);

} // namespace content
