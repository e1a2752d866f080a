#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

inline const std::string kWardrobeScene = "Wardrobe";

// Both bodies, then a body wearing each hair style, hat, pair of wings and
// backpack, side by side in a row, idling, with a camera in front of them:
// for looking at the people and for tests.
void defineWardrobe(engine::World& world);

} // namespace content
