/*
 * Fells an NPC with a bat and checks that it lies for eight seconds of game time, then stands up
 * with its capsule, animation and navigation working again. The fixture builds the NPC on the
 * skeleton and lists it in a spawner, and the recovery reaches it through that spawner. Each test
 * calls knockDown and leaves the rest to the stepped world, so the getting up is never triggered
 * by hand.
 */
#include "../character/RagdollFixture.h"

#include "engine/kits/RagdollBuilder.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/RagdollHelper.h"
#include "game/interaction/Weapon.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCRecovery.h"
#include "game/npc/NPCcontroller.h"
#include "game/npc/NPCnav.h"

namespace veradell::test {
namespace {

using game::NPCcontroller;
using State = game::RagdollHelper::RagdollState;

// A standing NPC on the humanoid skeleton, driven by a spawner whose people
// a recovery watches, and an attacking bat to fell it with.
class NpcRecoveryTest : public RagdollFixture {
protected:
    NpcRecoveryTest() {
        floor();
        SceneObject& root = *skeleton.root;
        RagdollBuilder().build(root.transform());
        helper = &root.addComponent<game::RagdollHelper>();
        capsule = &root.addComponent<CharacterCapsule>();
        capsule->center = {0.0f, 0.9f, 0.0f};
        root.addComponent<NavAgent>();
        root.addComponent<game::NPCnav>();
        npc = &root.addComponent<NPCcontroller>();
        npc->mode = NPCcontroller::NPCmode::Stand;
        auto& spawner = tw->createObject("NPCManager").addComponent<game::NPCManagerv2>();
        // The list is filled by hand with the fixture's own skeleton, in place of a copy spawned
        // from a roster.
        spawner.npcs.emplace_back(root);
        recovery = &tw->createObject("NPCRecovery").addComponent<game::NPCRecovery>();
        recovery->spawners = {spawner};
        bat = &tw->createObject("Bat");
        bat->setTag("WeaponHand");
        bat->addComponent<game::Weapon>().isAttacking = true;
        tw.step();
    }

    void knockDown() {
        bat->transform().setPosition(skeleton.root->transform().position() + Vec3{0.5f, 1.0f, 0.0f});
        // The callback is called directly, without waiting for physics to report a contact, so the
        // NPC is down as soon as this returns.
        npc->onTriggerEnter(bat->addComponent<SphereCollider>());
        ASSERT_FALSE(npc->isLive);
    }

    game::RagdollHelper* helper = nullptr;
    CharacterCapsule* capsule = nullptr;
    NPCcontroller* npc = nullptr;
    game::NPCRecovery* recovery = nullptr;
    SceneObject* bat = nullptr;
};

TEST_F(NpcRecoveryTest, aKnockedDownNpcLiesEightSecondsAndThenGetsUpByItself) {
    knockDown();
    tw.stepSeconds(7.9f);
    EXPECT_FALSE(npc->isLive) << "up before its time";
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(helper->state, State::ragdolled);

    // Together with the 7.9 s above this makes 8.1 s, so the two checks enclose the eight-second
    // mark.
    tw.stepSeconds(0.2f);
    EXPECT_TRUE(npc->isLive);
    EXPECT_TRUE(capsule->enabled());
    EXPECT_TRUE(anim->enabled()) << "the animation takes the body back";
    EXPECT_TRUE(npc->NPCnav->enabled() && npc->NPCnav->agent->enabled()) << "its navigation stays off";
    // The NPC counts as live before its body has finished the change back to animation, so the
    // helper's state is looked at two seconds later.
    tw.stepSeconds(2.0f);
    EXPECT_EQ(helper->state, State::animated);

    knockDown();
    // By now 14.1 s have passed since the first fall, so a count carried over from it would
    // already have run out.
    tw.stepSeconds(4.0f);
    EXPECT_FALSE(npc->isLive) << "a second fall counts its own eight seconds";
}

TEST_F(NpcRecoveryTest, aPauseKeepsTheNpcDown) {
    knockDown();
    engine::Time::setTimeScale(0.0f);
    // Ten stepped seconds are more than the eight needed, but at time scale 0 they add no game
    // time.
    tw.stepSeconds(10.0f);
    engine::Time::setTimeScale(1.0f);
    EXPECT_FALSE(npc->isLive);
}

TEST_F(NpcRecoveryTest, aFollowerGetsUpAndGoesAfterItsPlayerAgain) {
    SceneObject& player = tw->createObject("Player");
    player.transform().setPosition({5.0f, 0.0f, 0.0f});
    // Following is set before the fall, so the test shows that it outlasts being knocked down.
    npc->isFollowPlayer = true;
    npc->Player = player;
    knockDown();
    EXPECT_FALSE(npc->NPCnav->enabled());
    tw.stepSeconds(8.1f);
    ASSERT_TRUE(npc->isLive);
    EXPECT_EQ(npc->NPCnav->GetCurrentTarget().get(), &player.transform());
    EXPECT_TRUE(npc->NPCnav->enabled());
    EXPECT_TRUE(npc->canWalk);
}

} // namespace
} // namespace veradell::test
