#pragma once

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace veradell::game {
class NPCManagerv2;
}

namespace content {

// Townspeople who walk round the town's places (the school gate, the plaza's
// benches, the shop fronts, the street corners), under `root`; returns their
// spawner.
veradell::game::NPCManagerv2& addTownWalkers(engine::World& world, engine::SceneObject& root);

} // namespace content
