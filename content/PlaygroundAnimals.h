#pragma once

namespace engine {
class World;
}

namespace content {

// A dog patrolling ahead and to the right of the start, and a chicken ahead
// and to the left that runs off and can be caught.
void addPlaygroundAnimals(engine::World& world);

} // namespace content
