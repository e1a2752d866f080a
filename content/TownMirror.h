#pragma once

namespace engine {
class World;
}

namespace content {

// The dance room west of the plaza: a wooden floor under an open roof, its
// back wall to the north with a tall mirror that shows whoever dances there.
void addTownMirror(engine::World& world);

} // namespace content
