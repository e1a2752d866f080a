/*
 * Knocks an NPC down by handing an item's collider straight to its trigger handler, then checks
 * that life, ragdoll, capsule, navigation and animation agree. The fixture dresses a ragdoll
 * skeleton with the NPC's components and steps once before a test strikes. A separate test at the
 * end bakes a floor and checks at what distance running gives way to walking.
 */
#include "../character/RagdollFixture.h"

#include "engine/kits/RagdollBuilder.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/RagdollHelper.h"
#include "game/interaction/Weapon.h"
#include "game/npc/NPCcontroller.h"
#include "game/npc/NPCnav.h"

namespace veradell::test {
namespace {

using game::NPCcontroller;

// A standing NPC on the humanoid skeleton, with its ragdoll, capsule and
// navigation, and an item tagged as held for a swing.
class NpcKnockDownTest : public RagdollFixture {
protected:
    // The ragdoll is built on the skeleton before its helper is added, and the step at the end
    // lets the components start before the first strike.
    NpcKnockDownTest() {
        floor();
        SceneObject& root = *skeleton.root;
        RagdollBuilder().build(root.transform());
        helper = &root.addComponent<game::RagdollHelper>();
        capsule = &root.addComponent<CharacterCapsule>();
        capsule->center = {0.0f, 0.9f, 0.0f};
        root.addComponent<game::NPCnav>();
        npc = &root.addComponent<NPCcontroller>();
        npc->mode = NPCcontroller::NPCmode::Stand;
        item = &tw->createObject("Bat");
        item->setTag("WeaponHand");
        weapon = &item->addComponent<game::Weapon>();
        hitBox = &item->addComponent<SphereCollider>();
        tw.step();
    }

    // Sets the item at the given distance along x, level with the NPC's root, and calls the
    // handler itself. Physics overlap therefore plays no part, and the outcome can be read at once
    // without a step.
    void strike(bool attacking, float distance) {
        weapon->isAttacking = attacking;
        item->transform().setPosition(skeleton.root->transform().position() + Vec3{distance, 0.0f, 0.0f});
        npc->onTriggerEnter(*hitBox);
    }

    game::RagdollHelper* helper = nullptr;
    CharacterCapsule* capsule = nullptr;
    NPCcontroller* npc = nullptr;
    SceneObject* item = nullptr;
    game::Weapon* weapon = nullptr;
    SphereCollider* hitBox = nullptr;
};

TEST_F(NpcKnockDownTest, onlyAnAttackingItemWithinReachKnocksTheNpcDown) {
    struct Case {
        bool attacking;
        float distance;
        bool down;
    };
    // The distances 2.31 and 2.29 bracket a reach of about 2.3 m, while the first case is well
    // within reach but not attacking. The same NPC is used throughout, so the case that knocks it
    // down has to be last.
    for (const Case c : {Case{false, 1.0f, false}, Case{true, 2.31f, false}, Case{true, 2.29f, true}}) {
        SCOPED_TRACE(std::to_string(c.attacking) + " at " + std::to_string(c.distance));
        strike(c.attacking, c.distance);
        EXPECT_EQ(npc->isLive, !c.down);
        EXPECT_EQ(helper->ragdolled(), c.down);
        EXPECT_EQ(capsule->enabled(), !c.down);
        EXPECT_EQ(npc->NPCnav->enabled(), !c.down);
    }
    EXPECT_FALSE(npc->canWalk);
    EXPECT_FALSE(anim->enabled()) << "the ragdoll stops the animation";
}

TEST_F(NpcKnockDownTest, aKnockedDownNpcStandsAgainWhenRevived) {
    strike(true, 1.0f);
    // Two seconds on the ground show that the NPC does not get up by itself.
    tw.stepSeconds(2.0f);
    ASSERT_FALSE(npc->isLive);
    npc->ReviveNPC();
    EXPECT_TRUE(npc->isLive);
    EXPECT_TRUE(capsule->enabled());
    // The capsule is back as soon as the NPC is revived, but the ragdoll needs time to blend into
    // the animated state, so that is checked two seconds later.
    tw.stepSeconds(2.0f);
    EXPECT_EQ(helper->state, game::RagdollHelper::RagdollState::animated);
    EXPECT_TRUE(anim->enabled());
    strike(true, 1.0f);
    EXPECT_FALSE(npc->isLive) << "a revived NPC can be knocked down again";
}

// An NPC on a baked floor walking toward a place: it runs while the place is
// more than 4 m away and walks once it is nearer.
TEST(NpcRunTest, runningEndsOnceTheTargetIsWithinFourMetres) {
    TestWorld tw;
    SceneObject& ground = tw->createObject("Floor");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    // The box is 1 m thick and centred at -0.5, which puts the walking surface at y = 0.
    ground.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
    // The bake has to follow the floor, or there would be no surface to find a path on.
    tw->system<NavigationSystem>().rebake(tw.world());
    SceneObject& body = tw->createObject("Npc");
    body.addComponent<NavAgent>().speed = 0.0f;
    auto& nav = body.addComponent<game::NPCnav>();
    auto& npc = body.addComponent<NPCcontroller>();
    SceneObject& place = tw->createObject("Place");
    nav.SetTarget(place.transform());
    // One distance on each side of the 4 m limit, with the far one first so that running has to be
    // switched off again.
    for (const float distance : {4.2f, 3.8f}) {
        SCOPED_TRACE(distance);
        place.transform().setPosition({distance, 0.0f, 0.0f});
        // Standing still while the path is found, then one step walking.
        npc.canWalk = false;
        tw.step(3);
        npc.canWalk = true;
        tw.step();
        const float remaining = nav.agent->remainingDistance();
        EXPECT_EQ(npc.canWalkRun, remaining > 4.0f) << remaining;
        // Guards the check above: if no path were found and the remaining distance read 0, that
        // check would pass at 4.2 m with the NPC not running, but this one would fail.
        EXPECT_EQ(npc.canWalkRun, distance > 4.0f);
    }
}

} // namespace
} // namespace veradell::test
