#pragma once

namespace engine {
class World;
}

namespace veradell::game {
class EventGhost;
}

namespace content {

// The player's house at the east end of the street: one room with a bed
// against the back wall, where sleeping ends the ghost night, a desk with a
// chair by the east wall and a wardrobe. The desk's top is left clear for a
// computer: its centre is (61.8, 0.76, -24.0), and the room lies to its -x.
// The town's knocked-down people (those of its spawner "NPCManager") stand
// up when the night ends.
void addPlayerRoom(engine::World& world, veradell::game::EventGhost& ghost);

} // namespace content
