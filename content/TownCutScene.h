#pragma once

namespace engine {
class World;
} // namespace engine

namespace content {

// Walking into the west end of the street plays, once, a camera flight
// along the houses; the player stands still until it ends.
void addTownCutScene(engine::World& world);

} // namespace content
