#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

// Defines every scene of the game in `world`.
void registerScenes(engine::World& world);

// The scene a run starts in when the command line names none.
std::string startScene();

// The main scene of this world skips its menu and creator and starts in play.
void startInPlay(engine::World& world);

} // namespace content
