#pragma once

namespace engine {
class World;
} // namespace engine

namespace veradell::game {
class MenuGame;
}

namespace content {

// The school's classroom plays a class from the main menu's "Watch a class"
// button: a camera by the blackboard looks at a pupil on every chair for a
// few seconds, then the menu comes back and the town's people with it.
void addTownClass(engine::World& world, veradell::game::MenuGame& menu);

} // namespace content
