/*
 * Equips a spawned group and then sets it following the player. The two steps have separate flags
 * and conditions, so following can begin while the item step is still waiting for its template.
 * Each flag is set before its loop, which makes the step a single pass even if that pass ends
 * early.
 */
#include "game/npc/NPCAddItem.h"

#include "engine/core/World.h"
#include "engine/kits/Tween.h"
#include "engine/nav/NavAgent.h"
#include "game/core/GameState.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCcontroller.h"
#include "game/npc/NPCnav.h"

namespace veradell::game {

namespace {
constexpr float kFollowSpeed = 0.4f;
// The item's pose relative to the right hand, which is why AddItem parents it before applying
// these values.
const engine::Vec3 kHeldPosition{0.062f, -0.366f, 0.036f};
const engine::Vec3 kHeldScale{0.66434073f, 0.40931717f, 0.40948984f};
const engine::Vec3 kHeldEuler{353.19818f, 265.79068f, 276.21637f};
} // namespace

void NPCAddItem::onFrame() {
    if (!isInit) AddItem();
    if (!initFollow) FollowPlayer();
}

void NPCAddItem::AddItem() {
    if (!NPCManagerv2 || NPCManagerv2->npcs.empty() || !itemAdd) return;
    isInit = true;
    for (const auto& npc : NPCManagerv2->npcs) {
        auto* controller = npc ? npc->getComponent<NPCcontroller>() : nullptr;
        if (!controller) continue;
        engine::SceneObject& item = world().instantiate(*itemAdd);
        item.setActive(true);
        if (controller->Animator) controller->Animator->setBool("Grab_sing", true);
        if (!controller->RightHand) break;
        item.transform().setParent(&controller->RightHand->transform());
        engine::Tween::moveLocal(item.transform(), kHeldPosition, 0.0f);
        engine::Tween::rotateLocal(item.transform(), kHeldEuler, 0.0f);
        item.transform().setLocalScale(kHeldScale);
    }
    // One click for the whole group, not one a person at the same instant.
    if (GameState* hub = GameState::Instance().get()) hub->Create2DSound(hub->AudioClicMenu, 90.0f, 110.0f, 1.0f);
}

void NPCAddItem::FollowPlayer() {
    GameState* hub = GameState::Instance().get();
    if (!NPCManagerv2 || NPCManagerv2->npcs.empty() || !hub || !hub->CurrentPlayer) return;
    engine::SceneObject& player = *hub->CurrentPlayer;
    // From here on there is no retry: NPCs passed over because the follower limit was reached are
    // not picked up later by this component.
    initFollow = true;
    for (const auto& npc : NPCManagerv2->npcs) {
        auto* controller = npc ? npc->getComponent<NPCcontroller>() : nullptr;
        // Those already following are skipped, or they would be counted twice in NPCFollowing.
        if (!controller || controller->isFollowPlayer) continue;
        // The count is shared through GameState and tested before each addition. With a limit of
        // five and three already following, two of this group join and the loop ends at the next
        // candidate.
        if (hub->NPCFollowing >= NPCcontroller::kMostFollowers) break;
        controller->PlayerGame = player;
        controller->Player = player;
        if (controller->NPCnav) {
            controller->NPCnav->SetTarget(player.transform());
            if (controller->NPCnav->agent) controller->NPCnav->agent->speed = kFollowSpeed;
            controller->NPCnav->setEnabled(true);
        }
        controller->isFollowPlayer = true;
        ++hub->NPCFollowing;
        controller->canWalk = true;
        controller->isConversation = false;
    }
}

} // namespace veradell::game
