#pragma once

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace content {

// Two rooms south-east of the start with a door between them, a chair and an
// older seat behind the start, and the player's reach for them.
void addPlaygroundDoors(engine::World& world, engine::SceneObject& player);

} // namespace content
