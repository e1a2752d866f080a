/*
 * Checks that the town's spawned people have names of their own, go about what their group does,
 * and recover from a blow. The fixture loads the town in play and runs ten frames, so the spawners
 * have filled their lists before a test reads them. peopleOf() gathers the controllers of one
 * spawner, and the tests compare their positions and targets before and after stepping the world.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/RagdollHelper.h"
#include "game/core/GameState.h"
#include "game/interaction/Weapon.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCPlaces.h"
#include "game/npc/NPCcontroller.h"
#include "game/npc/NPCnav.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace veradell::test {
namespace {

using game::NPCcontroller;

// The town in play, its people spawned.
class TownLifeTest : public ::testing::Test {
protected:
    TownLifeTest() : data("townlife"), tw(GameTestWorld::settingsWith(data.path())) {
        content::registerScenes(tw.world());
        content::startInPlay(tw.world());
        tw->scenes().load("VeradellDia");
        tw.step(10);
    }

    // The pointers are borrowed from the world and are good only while the people exist. An
    // unknown spawner gives an empty list, so callers check for that before they rely on the
    // contents.
    std::vector<NPCcontroller*> peopleOf(const char* spawnerName) {
        std::vector<NPCcontroller*> people;
        engine::SceneObject* spawner = tw->find(spawnerName);
        if (!spawner) return people;
        for (const auto& npc : spawner->getComponent<game::NPCManagerv2>()->npcs)
            people.push_back(npc->getComponent<NPCcontroller>());
        return people;
    }

    TempFolder data;
    GameTestWorld tw;
};

TEST_F(TownLifeTest, fortyAndMorePeopleStandWalkAndDanceEachUnderANameOfTheirOwn) {
    std::set<std::string> names;
    int people = 0;
    for (const char* spawner : {"NPCManager", "NPCManagerPlaza", "NPCManagerWalkers", "NPCManagerDancers"}) {
        SCOPED_TRACE(spawner);
        const auto each = peopleOf(spawner);
        EXPECT_FALSE(each.empty());
        for (const NPCcontroller* npc : each) {
            ++people;
            // insert() reports false for a name already in the set. The set is shared by the four
            // spawners, so a name used in one group may not come back in another.
            EXPECT_TRUE(names.insert(npc->nameString).second) << npc->nameString << " twice";
        }
    }
    EXPECT_GE(people, 40);
    for (const NPCcontroller* npc : peopleOf("NPCManagerWalkers")) EXPECT_EQ(npc->mode, NPCcontroller::NPCmode::AI);
    for (const NPCcontroller* npc : peopleOf("NPCManagerDancers")) {
        EXPECT_EQ(npc->mode, NPCcontroller::NPCmode::Dancing);
        EXPECT_TRUE(npc->Animator->getBool("Dancing")) << npc->nameString;
    }
    auto* music = tw->find("DanceMusic")->getComponent<engine::AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LE(music->volume, 0.3f);
}

TEST_F(TownLifeTest, theWalkersSetOffForTheirPlaces) {
    const auto walkers = peopleOf("NPCManagerWalkers");
    ASSERT_FALSE(walkers.empty());
    std::vector<engine::Vec3> starts;
    // Kept in the same order as the walkers, so that index i means the same person in both lists
    // after the three seconds.
    for (const NPCcontroller* npc : walkers) starts.push_back(npc->transform().position());
    tw.stepSeconds(3.0f);
    const auto& places = *tw->find("WalkPlaces")->getComponent<game::NPCPlaces>();
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        SCOPED_TRACE(walkers[i]->nameString);
        // Must hold before the comparison below, where a missing place and a missing target would
        // both be null and count as equal.
        ASSERT_NE(places.placeOf(*walkers[i]), nullptr);
        EXPECT_EQ(walkers[i]->NPCnav->GetCurrentTarget().get(), places.placeOf(*walkers[i]));
        EXPECT_GT(engine::Vec3::distance(walkers[i]->transform().position(), starts[i]), 1.0f);
    }
}

// A swung bat fells a walker, who gets up by itself and walks on to its place.
TEST_F(TownLifeTest, aKnockedDownWalkerGetsUpAfterEightSecondsAndWalksOn) {
    NPCcontroller& walker = *peopleOf("NPCManagerWalkers")[0];
    engine::SceneObject& bat = tw->createObject("Bat");
    bat.setTag("WeaponHand");
    bat.addComponent<game::Weapon>().isAttacking = true;
    bat.transform().setPosition(walker.transform().position() + engine::Vec3{0.5f, 1.0f, 0.0f});
    // Calls the handler directly with the bat's collider. The bat carries the WeaponHand tag and
    // an attacking weapon, so the touch counts as a blow.
    walker.onTriggerEnter(bat.addComponent<engine::SphereCollider>());
    ASSERT_FALSE(walker.isLive);
    const engine::Vec3 fell = walker.transform().position();
    // The steps add up from the fall: still down at 7.9 s, live again at 8.1 s. The 1.5 units
    // allowed cover the tumble itself but not a walk continued while lying down.
    tw.stepSeconds(7.9f);
    EXPECT_LT(engine::Vec3::distance(walker.transform().position(), fell), 1.5f) << "dragged along its way";
    EXPECT_FALSE(walker.isLive);
    tw.stepSeconds(0.2f);
    ASSERT_TRUE(walker.isLive);
    // Now 9.1 s after the blow: being live comes before being able to walk, as the get-up
    // animation still has to finish.
    tw.stepSeconds(1.0f);
    EXPECT_FALSE(walker.canWalk) << "it walks off while still getting up";
    // A new starting point, taken after the get-up has begun, so the slide of the fall cannot be
    // mistaken for walking.
    const engine::Vec3 risen = walker.transform().position();
    tw.stepSeconds(5.0f); // the rest of the get-up, then the walk
    // The ragdoll must have handed the body back to the animation before the walk can look right;
    // after that the old target has to be in force again.
    EXPECT_EQ(walker.helper->state, game::RagdollHelper::RagdollState::animated);
    const auto& places = *tw->find("WalkPlaces")->getComponent<game::NPCPlaces>();
    EXPECT_EQ(walker.NPCnav->GetCurrentTarget().get(), places.placeOf(walker));
    EXPECT_TRUE(walker.NPCnav->enabled());
    EXPECT_GT(engine::Vec3::distance(walker.transform().position(), risen), 1.0f) << "it stayed where it fell";
}

} // namespace
} // namespace veradell::test
