#pragma once

namespace engine {
class World;
}

namespace content {

// A dog patrolling the east side of the plaza, two chickens on the grass to
// the west of it and an ice-cream cart looping the street, leaving a paleta
// at each corner.
void addTownAnimals(engine::World& world);

} // namespace content
