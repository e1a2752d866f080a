/*
 * Moves a player capsule in and out of an NPC's trigger and checks the reaction: a standing NPC
 * turns, and one with a target puts it aside and later resumes it. spawnOne() prepares the
 * template, lets the spawner create the NPC in one step and then fetches it, so it has to come
 * before putPlayerAt().
 */
#include "game/npc/NpcFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/npc/NPCnav.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using game::NPCcontroller;

// One girl at the origin facing +z, her talk trigger 1.5 m round her, and a
// player capsule well away on a floor.
class NpcNearPlayerTest : public NpcWorld, public ::testing::Test {
protected:
    void spawnOne(NPCcontroller::NPCmode mode) {
        SceneObject& floor = tw->createObject("Floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
        // Mode, radius and navigation go on the template, since the NPC itself does not exist
        // until the spawner has run.
        roster.girl->getComponent<NPCcontroller>()->mode = mode;
        roster.girl->getComponent<CapsuleCollider>()->radius = 1.5f;
        roster.girl->addComponent<game::NPCnav>();
        roster.npcGirls = {record(1)};
        player = tw->createObject("Player");
        player->setTag("Player");
        player->transform().setPosition({10.0f, 0.0f, 0.0f});
        auto& capsule = player->addComponent<CharacterCapsule>();
        capsule.center = {0.0f, 1.0f, 0.0f};
        // The spawner takes a copy of roster, so the record has to be in it by now.
        manager = &spawner();
        tw.step();
        npc = &npcOf(manager->npcs[0]);
    }

    void putPlayerAt(Vec3 feet) {
        player->transform().setPosition(feet);
        tw.step(30);
    }

    game::NPCManagerv2* manager = nullptr;
    NPCcontroller* npc = nullptr;
    Ref<SceneObject> player;
};

TEST_F(NpcNearPlayerTest, aStandingNpcTurnsToThePlayerWhoComesNearAndStopsWhenTheyGo) {
    spawnOne(NPCcontroller::NPCmode::Stand);
    EXPECT_FALSE(npc->playerStay);
    // The trigger's centre is 0.2 m along x, so its edge lies at 1.7 m. The player's feet are just
    // outside and the width of the capsule reaches in.
    putPlayerAt({1.8f, 0.0f, 0.0f});
    ASSERT_TRUE(npc->playerStay);
    EXPECT_EQ(npc->PlayerGame.get(), player.get());
    tw.step(60);
    // She starts facing +z with a forward x of 0; above 0.98 she is within about 12 degrees of the
    // player.
    EXPECT_GT(npc->transform().forward().x, 0.98f);
    // The player leaves in another direction, so an NPC that still turned would lose its heading
    // along x.
    putPlayerAt({0.0f, 0.0f, -5.0f});
    EXPECT_FALSE(npc->playerStay);
    tw.step(60);
    EXPECT_GT(npc->transform().forward().x, 0.98f) << "turned although the player left";
}

TEST_F(NpcNearPlayerTest, anAiNpcDropsItsWayForThePlayerAndTakesItUpAgain) {
    spawnOne(NPCcontroller::NPCmode::AI);
    SceneObject& place = tw->createObject("Place");
    npc->NPCnav->SetTarget(place.transform());
    npc->canWalk = true;
    putPlayerAt({1.8f, 0.0f, 0.0f});
    EXPECT_EQ(npc->NPCnav->GetCurrentTarget().get(), &player->transform());
    // The interrupted target is kept here while the player is near, and the reference is empty
    // again once it has been restored.
    EXPECT_EQ(npc->CurrentPlaces.get(), &place.transform());
    EXPECT_FALSE(npc->canWalk);
    EXPECT_FALSE(npc->NPCnav->enabled());
    putPlayerAt({10.0f, 0.0f, 0.0f});
    EXPECT_EQ(npc->NPCnav->GetCurrentTarget().get(), &place.transform());
    EXPECT_FALSE(npc->CurrentPlaces);
    EXPECT_TRUE(npc->canWalk);
}

} // namespace
} // namespace veradell::test
