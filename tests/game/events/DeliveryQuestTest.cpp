/*
 * Runs a delivery quest in which boxes are picked up, carried to tagged trigger spots and set
 * down, while a marker points at the next goal. DeliveryScene builds the player, the marker and
 * the quest, then steps the world once before a test looks at them. A test takes a box with pickUp
 * and calls deliver, which fires the box's trigger handler directly instead of walking the player
 * to the spot. A delivery raises quest->pos, opens the next spot and moves the marker to the next
 * box; the last one completes the quest and moves the season on.
 */
#include "game/interaction/ActionsWorld.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/events/EventSeason.h"
#include "game/events/Itemtake.h"
#include "game/events/MissionWaypoint.h"
#include "game/events/PlacesEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::Vec3;
using game::Itemtake;
using game::MissionWaypoint;
using game::PlacesEvent;

// The player of ActionsScene with the quest marker on a camera four levels
// below the hub's rig, and a quest whose boxes start 1.5 m in front of the
// player, one delivery spot per box along +x.
class DeliveryScene : public ActionsScene {
public:
    explicit DeliveryScene(int boxes = 3, game::CharacterGenere genere = game::CharacterGenere::Girl) {
        auto& character = player->addComponent<game::Character>();
        character.Genere = genere;
        character.setEnabled(false);
        // The marker goes first because the quest points it at a box once it starts.
        buildMarker();
        buildQuest(boxes);
        tw.step();
    }

    Itemtake& box(int index) { return *quest->items[static_cast<std::size_t>(index)]->getComponent<Itemtake>(); }
    engine::CapsuleCollider& spot(int index) {
        return *quest->deliver_places[static_cast<std::size_t>(index)]->getComponent<engine::CapsuleCollider>();
    }
    engine::Transform* markerTarget() const { return waypoint->target.get(); }
    void stand(Vec3 at) { player->getComponent<CharacterCapsule>()->teleport(at); }
    // The box, carried, reaches the spot's trigger.
    void deliver(int index) { box(index).onTriggerEnter(spot(index)); }

    PlacesEvent* quest = nullptr;
    MissionWaypoint* waypoint = nullptr;
    game::EventSeason* season = nullptr;
    SceneObject* waypointer = nullptr;

private:
    void buildMarker() {
        SceneObject& rig = tw->createObject("Rig");
        engine::Transform* level = &rig.transform();
        // level steps down to each new child and so ends at Lens, which gets the marker, while the
        // hub is given just the rig at the top.
        for (const char* name : {"Pivot", "Arm", "Socket", "Lens"}) level = &tw->createObject(name, level).transform();
        waypoint = &level->object().addComponent<MissionWaypoint>();
        // The marker, and below it the object with its readout, start switched off, so a test can
        // see that the quest turned them on.
        waypoint->setEnabled(false);
        hub->MainCameraGame = rig;
        waypointer = &tw->createObject("Waypointer");
        waypointer->setActive(false);
        waypoint->meter = waypointer->addComponent<engine::Text>();
        hub->Waypointer = *waypointer;
    }

    void buildQuest(int boxes) {
        SceneObject& stage = tw->createObject("Stage");
        // Held inactive while the template, spawn point, spots and season are filled in;
        // activating it at the end lets the quest start with all of them set.
        stage.setActive(false);
        SceneObject& box = tw->createTemplate("Box");
        box.addComponent<BoxCollider>().size = {0.5f, 0.4f, 0.4f};
        box.addComponent<RigidBody>();
        tw->createObject("Rest", &box.transform()).addComponent<CapsuleCollider>();
        box.addComponent<Itemtake>();
        season = &tw->createObject("Season").addComponent<game::EventSeason>();
        season->isInProgress = true;
        quest = &stage.addComponent<PlacesEvent>();
        quest->item = box;
        quest->count_items = boxes;
        SceneObject& spawn = tw->createObject("Spawn", &stage.transform());
        spawn.transform().setPosition({0.0f, 0.3f, 1.5f});
        quest->initplaces = spawn.transform();
        for (int i = 0; i < boxes; ++i) {
            SceneObject& place = tw->createObject("Place" + std::to_string(i), &stage.transform());
            place.setTag("DeliveryItem");
            // With three boxes the spots stand at x = 10, 13 and 16, while the row of boxes runs
            // the other way, down to -4.
            place.transform().setPosition({10.0f + 3.0f * static_cast<float>(i), 0.3f, 0.0f});
            auto& trigger = place.addComponent<CapsuleCollider>();
            trigger.isTrigger = true;
            // Spots start closed, so an enabled one was opened by the quest.
            trigger.setEnabled(false);
            quest->deliver_places.emplace_back(place.transform());
        }
        SceneObject& target = tw->createObject("Final", &stage.transform());
        target.transform().setPosition({0.0f, 0.0f, 20.0f});
        quest->finalTarget = target.transform();
        quest->Event = *season;
        stage.setActive(true);
    }
};

class DeliveryQuestTest : public ::testing::Test, public DeliveryScene {};

TEST_F(DeliveryQuestTest, boxesStandInARowAtTheSpawnPointAndTheMarkerShowsTheFirst) {
    ASSERT_EQ(quest->items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The boxes stand 2 m apart towards -x, at 0, -2 and -4.
        EXPECT_NEAR(quest->items[static_cast<std::size_t>(i)]->transform().position().x, -2.0f * static_cast<float>(i),
                    0.05f);
        EXPECT_EQ(quest->items[static_cast<std::size_t>(i)]->transform().parent(), quest->initplaces.get());
        EXPECT_EQ(box(i).id_item, i);
        // Box and spot open in pairs: at the start only number 0 can be used, and the others wait
        // their turn.
        EXPECT_EQ(box(i).canTake, i == 0);
        EXPECT_EQ(spot(i).enabled(), i == 0);
    }
    EXPECT_EQ(markerTarget(), &quest->items[0]->transform());
    EXPECT_TRUE(waypointer->activeSelf());
    EXPECT_TRUE(waypoint->enabled());
    EXPECT_EQ(waypoint->currentPlayer.get(), player);
}

TEST_F(DeliveryQuestTest, aCarriedBoxSetDownAtItsSpotStaysThereAndCannotBeTakenAgain) {
    pickUp();
    // A pickup changes three things together: the carried flag, the box's parent, and the marker,
    // which leaves the box for its spot.
    ASSERT_TRUE(box(0).isMoveDevilery);
    EXPECT_EQ(box(0).transform().parent(), &hand->transform());
    EXPECT_EQ(markerTarget(), quest->deliver_places[0].get());

    SceneObject& other = tw->createObject("Puddle");
    auto& puddle = other.addComponent<SphereCollider>();
    puddle.isTrigger = true;
    box(0).onTriggerEnter(puddle);
    EXPECT_EQ(quest->pos, 0) << "a trigger not tagged DeliveryItem takes nothing";

    deliver(0);
    engine::Transform& spot0 = *quest->deliver_places[0];
    EXPECT_EQ(box(0).transform().parent(), &spot0);
    EXPECT_NEAR((box(0).transform().position() - spot0.position()).length(), 0.0f, 1e-4f);
    EXPECT_NEAR(box(0).transform().eulerAngles().x, 270.0f, 0.1f);
    // Once set down, the box has to be solid and under gravity, or it would not rest at the spot
    // like other objects.
    EXPECT_FALSE(box(0).getComponent<BoxCollider>()->isTrigger);
    EXPECT_TRUE(box(0).getComponent<RigidBody>()->useGravity);
    EXPECT_FALSE(spot(0).enabled());
    EXPECT_TRUE(spot(1).enabled());
    EXPECT_FALSE(actions->hasWeapon);
    EXPECT_EQ(quest->pos, 1);
    EXPECT_EQ(markerTarget(), &quest->items[1]->transform());

    // Stands the player half a metre beside the delivered box, well within reach, so distance is
    // not what refuses the second pickup. The -0.3 takes off the spot's height.
    stand(spot0.position() + Vec3(0.5f, -0.3f, 0.0f));
    pickUp();
    EXPECT_EQ(box(0).transform().parent(), &spot0) << "a delivered box stays delivered";
    EXPECT_EQ(markerTarget(), &quest->items[1]->transform());
}

TEST(DeliveryQuestReachTest, theUseInputTakesTheBoxOnlyWithin2point2Metres) {
    const struct {
        float distance;
        bool takes;
    } cases[] = {{2.19f, true}, {2.21f, false}};
    for (const auto& c : cases) {
        // A fresh scene for each case, because the first one leaves the box in the player's hand.
        DeliveryScene scene;
        scene.tw.step(30); // the box settles on the floor
        const Vec3 boxAt = scene.box(0).transform().position();
        const float feetY = scene.player->transform().position().y;
        // The distance counts height as well, so the part along the floor is what remains after
        // the height gap: with a gap of 0.5 m, 2.19 m needs about 2.13 m across.
        const float across = std::sqrt(c.distance * c.distance - (boxAt.y - feetY) * (boxAt.y - feetY));
        scene.stand({boxAt.x, feetY, boxAt.z - across});
        scene.tw.step();
        // Checks the set-up before the pickup. The cases lie 0.01 m either side of 2.2, so a drift
        // under 0.005 m keeps each on its own side.
        ASSERT_NEAR((scene.box(0).transform().position() - scene.player->transform().position()).length(), c.distance,
                    0.005f);
        scene.pickUp();
        EXPECT_EQ(scene.box(0).isMoveDevilery, c.takes) << c.distance;
    }
}

TEST(DeliveryQuestHandTest, aBoysBoxSitsInHisHandLikeAGirls) {
    for (const auto genere : {game::CharacterGenere::Girl, game::CharacterGenere::Boy}) {
        DeliveryScene scene(3, genere);
        scene.pickUp();
        ASSERT_TRUE(scene.box(0).isMoveDevilery);
        // The local position is measured from the hand the box hangs on, so a length under 1 means
        // that it is held close and not left at some far offset.
        EXPECT_LT(scene.box(0).transform().localPosition().length(), 1.0f) << static_cast<int>(genere);
    }
}

TEST(DeliveryQuestSingleTest, theOnlyBoxDeliveredCompletesTheQuestAndMovesTheSeasonOn) {
    // With a single box the first delivery is also the last, so one call reaches the end of the
    // quest.
    DeliveryScene scene(1);
    // Set by hand, so that finding it false afterwards shows that the quest cleared it.
    scene.hub->playerisOnEvent = true;
    scene.pickUp();
    scene.deliver(0);
    EXPECT_TRUE(scene.quest->isComplete);
    EXPECT_FALSE(scene.quest->enabled());
    EXPECT_EQ(scene.markerTarget(), scene.quest->finalTarget.get());
    EXPECT_FALSE(scene.hub->playerisOnEvent);
    EXPECT_FALSE(scene.season->isInProgress);
    EXPECT_EQ(scene.season->currentEvent, 1);
    EXPECT_FALSE(scene.season->enabled());
    EXPECT_TRUE(scene.waypointer->activeSelf()) << "the next stage hides the marker";
}

TEST(MissionWaypointTest, theReadoutTakesTheLimitOffWholeMetresAndNeverGoesBelowZero) {
    // The distance is cut to whole metres before the limit comes off: 14.9 gives 14 - 4 = 10, and
    // 7.2 gives 7 - 2.5 = 4.5, where the fraction comes from the limit. A distance of 2.5 would
    // give 2 - 4 = -2 and is shown as 0.
    const struct {
        float distance;
        float limit;
        const char* shown;
    } cases[] = {{14.9f, 4.0f, "10m"}, {5.0f, 4.0f, "1m"}, {4.99f, 4.0f, "0m"},
                 {2.5f, 4.0f, "0m"},   {0.0f, 4.0f, "0m"}, {7.2f, 2.5f, "4.5m"}};
    for (const auto& c : cases)
        EXPECT_EQ(MissionWaypoint::readout(c.distance, c.limit), c.shown) << c.distance << " " << c.limit;
}

TEST_F(DeliveryQuestTest, theMarkersReadoutFollowsThePlayerAndHidingKeepsItEnabled) {
    // The first box stands at z = 1.5, so the player is 14.9 m behind it, which reads 10m as in
    // the first readout case.
    stand({0.0f, 0.08f, 1.5f - 14.9f});
    tw.step(2);
    EXPECT_EQ(waypoint->meter->text, "10m");
    hub->HideWaypointer();
    EXPECT_FALSE(waypointer->activeSelf());
    EXPECT_TRUE(waypoint->enabled());
}

} // namespace
} // namespace veradell::test
