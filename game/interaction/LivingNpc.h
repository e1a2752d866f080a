#pragma once

namespace engine {
class SceneObject;
}

namespace veradell::game {

// Whether an object tagged "NPC" is someone the player can deal with: not
// knocked down. A person counts as down while the NPCcontroller on the
// object or above it is not live, or while a RagdollHelper there is not
// animated (the older characters have no controller).
bool isLivingNpc(const engine::SceneObject& object);

} // namespace veradell::game
