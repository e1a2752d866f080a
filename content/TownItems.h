#pragma once

namespace engine {
class World;
}

namespace content {

// Items lying in the school yard, north of the plaza: a bat, a knife, a lamp,
// an umbrella and a box to carry in both arms.
void addTownItems(engine::World& world);

} // namespace content
