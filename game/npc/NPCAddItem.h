#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

class NPCManagerv2;

// For group scenes: hands every NPC of one spawner a copy of an item for the
// right hand, then has them follow the player, each step retried every frame
// until it can run. Following keeps the limit of five followers.
class NPCAddItem : public engine::ComponentOf<NPCAddItem> {
public:
    engine::Ref<::veradell::game::NPCManagerv2> NPCManagerv2;
    bool isInit = false;
    bool initFollow = false;
    engine::Ref<engine::SceneObject> itemAdd;

    void onFrame() override;

    // Waits for a spawned roster; stops at the first NPC without a right hand.
    void AddItem();
    // Waits for a spawned roster and a current player; NPCs beyond five
    // followers stay where they are.
    void FollowPlayer();
};

} // namespace veradell::game
