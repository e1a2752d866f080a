#pragma once

namespace engine {
class SceneObject;
}

namespace veradell::game {

// Whether an object tagged "NPC" is someone the player can deal with: not
// knocked down. The NPCs' own controller is not built yet, so for now a
// person counts as down while a RagdollHelper on the object or above it is
// ragdolled; the controller's own living state replaces this when it exists.
bool isLivingNpc(const engine::SceneObject& object);

} // namespace veradell::game
