#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

inline const std::string kPeopleCrowdScene = "PeopleCrowd";

// Sixty people in a square, dancing, idling and waving, each with a hair
// style and some with a hat, wings or a backpack, in front of a camera: the
// window's load with a crowd of animated people on screen.
void definePeopleCrowd(engine::World& world);

} // namespace content
