#pragma once

namespace engine {
class World;
} // namespace engine

namespace veradell::game {
class MenuGame;
}

namespace content {

// Three of the street's houses can be entered: Q (a pad's X) at the front
// door, or at the back door of the middle one, shows the furnished, lit
// interior and puts the player inside; Q at a door inside takes them back
// out where they came in. The first house has a computer.
void addTownHouses(engine::World& world, veradell::game::MenuGame& menu);

} // namespace content
