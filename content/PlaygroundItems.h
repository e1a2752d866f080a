#pragma once

namespace engine {
class World;
}

namespace content {

// Beside the start, to the left (A): a bat, a knife, a lamp, an umbrella and
// a box to carry in both arms, with the hub, its interaction marker and the
// use prompt. N dims the sun for trying the lamp.
void addPlaygroundItems(engine::World& world);

} // namespace content
