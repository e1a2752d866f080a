/*
 * Sends one spawned walker round three places and checks which place it is given, how long it
 * stops there and what interrupts the round. The fixture bakes the floor and equips the girl
 * template before any spawning, then steps the world so that each test begins with the walker
 * already bound for place(1). The tests compare two things: the place assigned to the walker, from
 * placeOf, and the target its navigation is really heading for.
 */
#include "game/npc/NpcFixture.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/npc/NPCPlaces.h"
#include "game/npc/NPCnav.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using game::NPCcontroller;

// One walker on a baked floor at the first of three places, going round
// them with a one-second stop at each, and a player well away.
class NpcPlacesTest : public NpcWorld, public ::testing::Test {
protected:
    NpcPlacesTest() {
        SceneObject& floor = tw->createObject("Floor");
        // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0, the height of the
        // places.
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
        // The floor has to stand before the bake, or there would be no surface to walk on.
        tw->system<engine::NavigationSystem>().rebake(tw.world());

        // The template gets its components before the spawner runs, so that the spawned walker
        // comes with them.
        SceneObject& body = *roster.girl;
        auto& capsule = body.addComponent<CharacterCapsule>();
        capsule.center = {0.0f, 0.9f, 0.0f};
        // The player is later put 1.2 m from the walker, which is inside this 1.5 m radius.
        body.getComponent<CapsuleCollider>()->radius = 1.5f;
        body.addComponent<engine::NavAgent>().stoppingDistance = 0.5f;
        body.addComponent<game::NPCnav>();
        auto& walker = *body.getComponent<NPCcontroller>();
        walker.mode = NPCcontroller::NPCmode::AI;
        walker.canWalk = true;
        roster.npcGirls = {record(1)};

        player = tw->createObject("Player");
        player->setTag("Player");
        player->transform().setPosition({-15.0f, 0.0f, -15.0f});
        player->addComponent<CharacterCapsule>().center = {0.0f, 1.0f, 0.0f};

        auto& manager = spawner();
        places = &tw->createObject("Places").addComponent<game::NPCPlaces>();
        places->spawner = manager;
        places->pauseSeconds = 1.0f;
        for (const Vec3 at : {Vec3{0.0f, 0.0f, 0.0f}, Vec3{5.0f, 0.0f, 0.0f}, Vec3{5.0f, 0.0f, 5.0f}}) {
            SceneObject& place = tw->createObject("Place", &places->transform());
            place.transform().setPosition(at);
            places->places.emplace_back(place.transform());
        }
        // This step spawns the people, so npcs[0] can be read only after it; the next one gives
        // the places a frame in which the walker exists.
        tw.step();
        npc = &npcOf(manager.npcs[0]);
        tw.step();
    }

    engine::Transform& place(std::size_t i) { return *places->places[i]; }

    float toPlace(std::size_t i) {
        Vec3 between = place(i).position() - npc->transform().position();
        // Height is left out, so only the distance along the floor counts as arriving.
        between.y = 0.0f;
        return between.length();
    }

    // Steps until the walker stands within reach of place i, at most 10 s.
    bool walkTo(std::size_t i) {
        for (int frame = 0; frame < 600 && toPlace(i) > places->arriveDistance; ++frame) tw.step();
        // The loop ends on arrival or when its frames run out, so the distance is compared once
        // more to tell the two apart.
        return toPlace(i) <= places->arriveDistance;
    }

    game::NPCPlaces* places = nullptr;
    NPCcontroller* npc = nullptr;
    Ref<SceneObject> player;
};

TEST_F(NpcPlacesTest, aWalkerThatReachesItsPlaceStopsThereAMomentAndIsGivenTheNext) {
    EXPECT_EQ(places->placeOf(*npc), &place(1)) << "it sets off for the place after the one it stands at";
    EXPECT_EQ(npc->NPCnav->GetCurrentTarget().get(), &place(1));
    ASSERT_TRUE(walkTo(1));
    // The stop lasts one second: 0.9 s is still inside it, and the 0.2 s added below makes 1.1 s,
    // past its end.
    tw.stepSeconds(0.9f);
    EXPECT_EQ(places->placeOf(*npc), &place(1)) << "left before the stop was over";
    EXPECT_LT(toPlace(1), places->arriveDistance);
    tw.stepSeconds(0.2f);
    EXPECT_EQ(places->placeOf(*npc), &place(2));
    EXPECT_EQ(npc->NPCnav->GetCurrentTarget().get(), &place(2));
    EXPECT_TRUE(walkTo(2));
}

TEST_F(NpcPlacesTest, aWalkerStopsForThePlayerWhoComesNearAndGoesOnToItsPlaceAfter) {
    tw.stepSeconds(0.5f);
    player->transform().setPosition(npc->transform().position() + Vec3{0.0f, 0.0f, 1.2f});
    tw.step(5);
    ASSERT_TRUE(npc->playerStay);
    const Vec3 stopped = npc->transform().position();
    tw.stepSeconds(2.0f);
    EXPECT_LT(Vec3::distance(npc->transform().position(), stopped), 0.05f) << "walked on with the player near";
    EXPECT_EQ(npc->NPCnav->GetCurrentTarget().get(), &player->transform());

    player->transform().setPosition({-15.0f, 0.0f, -15.0f});
    tw.step(5);
    EXPECT_FALSE(npc->playerStay);
    // The walker returns to the place it was already bound for; the interruption does not move it
    // on to place(2).
    EXPECT_EQ(npc->NPCnav->GetCurrentTarget().get(), &place(1));
    EXPECT_TRUE(npc->NPCnav->enabled()) << "its navigation stays off";
    EXPECT_TRUE(walkTo(1));
}

TEST_F(NpcPlacesTest, aWalkerTalkingFollowingOrKnockedDownIsGivenNoPlace) {
    SceneObject& elsewhere = tw->createObject("Elsewhere");
    const struct {
        const char* name;
        bool NPCcontroller::*flag;
        // The value that makes the walker busy. It is false for isLive, so the loop frees the
        // walker by writing the negation, not a plain false.
        bool value;
    } cases[] = {{"talking", &NPCcontroller::isConversation, true},
                 {"following", &NPCcontroller::isFollowPlayer, true},
                 {"knocked down", &NPCcontroller::isLive, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        npc->*c.flag = c.value;
        // A target that is none of the places works as a marker: had a place been handed out in
        // the ten frames, it would have replaced this one.
        npc->NPCnav->SetTarget(elsewhere.transform());
        tw.step(10);
        EXPECT_EQ(npc->NPCnav->GetCurrentTarget().get(), &elsewhere.transform());
        npc->*c.flag = !c.value;
        tw.step();
        EXPECT_EQ(npc->NPCnav->GetCurrentTarget().get(), &place(1)) << "free again, it took up its way";
    }
}

} // namespace
} // namespace veradell::test
