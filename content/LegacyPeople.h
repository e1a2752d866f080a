#pragma once

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace veradell::game {
class GameState;
}

namespace content {

// Two older townspeople at the yard's sides, one walking to a post and one
// standing, who talk through the player's conversation camera; gives the
// player that camera. Call after the hub has its conversation panel.
void addLegacyPeople(engine::World& world, engine::SceneObject& player, engine::SceneObject& rig,
                     veradell::game::GameState& hub);

} // namespace content
