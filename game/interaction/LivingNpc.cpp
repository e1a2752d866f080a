/*
 * Walks from the object up through its parents and answers false at the first sign of someone
 * knocked down.
 */
#include "game/interaction/LivingNpc.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/character/RagdollHelper.h"
#include "game/npc/NPCcontroller.h"

namespace veradell::game {

bool isLivingNpc(const engine::SceneObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        if (const auto* npc = t->object().getComponent<NPCcontroller>(); npc && !npc->isLive) return false;
        if (const auto* helper = t->object().getComponent<RagdollHelper>(); helper && helper->ragdolled()) return false;
    }
    // An object with neither component on it or above it counts as living.
    return true;
}

} // namespace veradell::game
