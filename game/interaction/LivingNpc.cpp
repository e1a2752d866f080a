#include "game/interaction/LivingNpc.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/character/RagdollHelper.h"

namespace veradell::game {

bool isLivingNpc(const engine::SceneObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* helper = t->object().getComponent<RagdollHelper>()) return !helper->ragdolled();
    return true;
}

} // namespace veradell::game
