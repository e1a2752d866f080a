#include "engine/core/World.h"

namespace engine {

// The order here is the order systems run within each moment of the frame.
void World::installSystems() {}

} // namespace engine
