#pragma once

namespace engine {
class World;
}

namespace content {

// Signposts whose areas open the information pop-up: at the school gate, at
// the plaza's south side and beside the pool.
void addTownInformation(engine::World& world);

} // namespace content
