/*
 * Knocks down one townsperson of the yard with a swung bat and revives it, judging lying and
 * standing by the height of the hips. It loads the yard and checks that the people have their head
 * and ragdoll helpers. It then hits the first of them through the trigger handler, lets the body
 * fall, and calls ReviveNPC() to bring it back to its animated state.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/HumanBone.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/HeadIk.h"
#include "game/character/RagdollHelper.h"
#include "game/interaction/Weapon.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCcontroller.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using State = game::RagdollHelper::RagdollState;

// Each townsperson of the yard looks at the player with its head, and a swung
// bat knocks it down onto the ground, from where it gets up when revived.
TEST(TownPeopleTest, aSwungItemFellsATownspersonWhoGetsUpAgainWhenRevived) {
    TempFolder data("townpeople");
    GameTestWorld tw(GameTestWorld::settingsWith(data.path()));
    content::registerScenes(tw.world());
    tw->scenes().load("NpcYard");
    tw.step(10);
    engine::SceneObject* spawner = tw->find("NPCManager");
    ASSERT_NE(spawner, nullptr);
    const auto& people = spawner->getComponent<game::NPCManagerv2>()->npcs;
    ASSERT_FALSE(people.empty());
    for (const auto& each : people) {
        const auto& npc = *each->getComponent<game::NPCcontroller>();
        EXPECT_TRUE(npc.HeadIk) << npc.nameString;
        // Asserted, unlike the head check above, because the fall and the get-up below work
        // through this helper.
        ASSERT_TRUE(npc.helper) << npc.nameString;
    }
    auto& npc = *people[0]->getComponent<game::NPCcontroller>();
    engine::Transform& hips = *npc.Animator->boneTransform(engine::HumanBone::Hips);
    // Measured from the person's own root, so the height of the ground does not matter. If the
    // hips stand at 0.9, lying means below 0.45 and standing again means above 0.72.
    const float standing = hips.position().y - npc.transform().position().y;

    engine::SceneObject& bat = tw->createObject("Bat");
    bat.setTag("WeaponHand");
    bat.addComponent<game::Weapon>().isAttacking = true;
    bat.transform().setPosition(npc.transform().position() + engine::Vec3{0.5f, 1.0f, 0.0f});
    npc.onTriggerEnter(bat.addComponent<engine::SphereCollider>());
    ASSERT_FALSE(npc.isLive);
    // Time for the body to come down; the hips are compared only once it can have settled.
    tw.stepSeconds(2.0f);
    EXPECT_LT(hips.position().y - npc.transform().position().y, standing * 0.5f) << "lying on the ground";

    // The get-up is asked for here instead of being waited for, and the four seconds give the
    // animation time to finish.
    npc.ReviveNPC();
    tw.stepSeconds(4.0f);
    EXPECT_TRUE(npc.isLive);
    EXPECT_EQ(npc.helper->state, State::animated);
    EXPECT_GT(hips.position().y - npc.transform().position().y, standing * 0.8f) << "standing again";
}

} // namespace
} // namespace veradell::test
