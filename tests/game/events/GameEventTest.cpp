/*
 * Plays a timed collecting challenge from acceptance to its win, its loss or the Continue button.
 * The fixture builds an inactive challenge with three spots and an item template; accept activates
 * and starts it, which places the items, and the tests then fire the items' triggers by hand or
 * shorten the remaining time. A step lets the challenge compare its counters and clock, and a wait
 * of about six seconds brings up the result panel. The hub shares the state around it: the current
 * challenge, the player's flag and the way back through ContinueGame.
 */
#include "game/GameTestWorld.h"

#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/events/GameEvent.h"
#include "game/events/ObjectTaker.h"
#include "game/lang/TextoUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::SceneObject;
using game::GameEvent;
using game::GameState;
using game::ObjectTaker;

// Deactivates the object before the challenge component is added, so the component does not start
// before accept. It returns the same object so that the call fits into the fixture's initialiser
// list.
SceneObject& inactiveChallenge(SceneObject& object) {
    object.setActive(false);
    return object;
}

// A hub with its black panel, a player, and a challenge of three spots whose
// items the test takes by calling their trigger as the player's capsule would.
class GameEventFixture : public ::testing::Test {
protected:
    // The references are bound in the initialiser list from objects made by the world, so tw has
    // to stay declared before them: members are initialised in order of declaration.
    GameEventFixture()
        : hub(tw->createObject("GameState").addComponent<GameState>()), player(tw->createObject("Player")),
          challenge(inactiveChallenge(tw->createObject("Challenge")).addComponent<GameEvent>()) {
        SceneObject& black = tw->createObject("PanelBlack");
        black.addComponent<engine::Image>().color = engine::Color(0, 0, 0, 0);
        black.setActive(false);
        hub.PanelBlack = black;
        player.setTag("Player");
        hub.CurrentPlayer = player;
        capsule = &player.addComponent<engine::CharacterCapsule>();

        SceneObject& spots = tw->createObject("Spots", &challenge.transform());
        // The spots lie 10 m apart at z = 20, far from the player at the origin, so no item is
        // taken by accident while the world steps.
        for (int i = 0; i < 3; ++i)
            tw->createObject("Spot" + std::to_string(i), &spots.transform())
                .transform()
                .setPosition({10.0f * static_cast<float>(i), 0.0f, 20.0f});
        // The pawn is a template, from which a run makes one item for each spot it fills.
        SceneObject& pawn = tw->createTemplate("Pawn");
        pawn.addComponent<engine::SphereCollider>().isTrigger = true;
        pawn.addComponent<ObjectTaker>();
        SceneObject& complete = tw->createObject("PanelComplete");
        complete.setActive(false);
        SceneObject& label = tw->createObject("TextComplete", &complete.transform());
        label.addComponent<engine::Text>();
        label.addComponent<game::TextoUI>();
        SceneObject& counter = tw->createObject("PanelCounter");
        counter.setActive(false);

        challenge.hasTime = true;
        // With this set the run takes its spots from the children of the collection; a test that
        // clears it and lists no spots gets no items.
        challenge.autoFillCollection = true;
        challenge.ObjectCollection = spots;
        challenge.ObjectPawn = pawn;
        challenge.time = tw->createObject("Time").addComponent<engine::Text>();
        challenge.count = tw->createObject("Count").addComponent<engine::Text>();
        challenge.panelCounter = counter;
        challenge.panelComplete = complete;
        challenge.textComplete = label;
        challenge.placesFinish = tw->createObject("Finish").transform();
        tw.step();
    }

    // What the NPC's Yes does.
    void accept() {
        challenge.object().setActive(true);
        challenge.startChallenge();
        hub.playerisOnEvent = true;
    }

    // Looks at the first child of each spot and skips spots that hold none. Deactivated items are
    // still returned, which the clean-up test relies on. The pointers are good only while the
    // items exist, so tests call this again after a step.
    std::vector<ObjectTaker*> items() const {
        std::vector<ObjectTaker*> found;
        for (engine::Transform* spot : challenge.ObjectCollection->transform().children())
            if (engine::Transform* item = spot->child(0))
                if (auto* taker = item->object().getComponent<ObjectTaker>()) found.push_back(taker);
        return found;
    }

    std::string key() const { return challenge.textComplete->getComponent<game::TextoUI>()->key; }

    GameTestWorld tw;
    GameState& hub;
    SceneObject& player;
    engine::CharacterCapsule* capsule = nullptr;
    GameEvent& challenge;
};

TEST_F(GameEventFixture, takingTheLastItemWinsInThatFrameAndContinueOffersTheChallengeAgain) {
    accept();
    ASSERT_EQ(items().size(), 3u);
    EXPECT_EQ(hub.CurrentEvent.get(), &challenge.object());
    tw.step();
    EXPECT_EQ(challenge.count->text, "0/3");
    EXPECT_EQ(challenge.time->text, "75 seg");

    // Three touches without a step in between: the counter is full before the challenge next looks
    // at it, so the win falls in the following frame.
    for (ObjectTaker* item : items()) item->onTriggerEnter(*capsule);
    // Kept to show that the win is decided ahead of the clock. If time were taken off first, a
    // last item picked up in the final frame could still lose the run.
    const float before = challenge.timeLeft;
    tw.step();
    EXPECT_TRUE(challenge.isComplete);
    EXPECT_FALSE(challenge.hasTime);
    EXPECT_FLOAT_EQ(challenge.timeLeft, before) << "the clock is not advanced in the winning frame";
    EXPECT_FALSE(hub.playerisOnEvent);
    EXPECT_FALSE(challenge.ObjectCollection->activeSelf());

    // The result panel comes with a delay, and 6.1 seconds is enough for it to be up.
    tw.stepSeconds(6.1f);
    EXPECT_TRUE(challenge.panelComplete->activeSelf());
    EXPECT_EQ(key(), "evet_complete");
    // The clock is already refilled while the panel shows, ready for the next run.
    EXPECT_FLOAT_EQ(challenge.timeLeft, GameEvent::kRunSeconds);
    EXPECT_TRUE(tw->service<engine::DeviceInfo>().cursorVisible()) << "for the Continue button";

    // Continue has to undo everything the run changed, including hasTime, which the win had
    // cleared; without that the next run would have no clock.
    hub.ContinueGame();
    EXPECT_FALSE(tw->service<engine::DeviceInfo>().cursorVisible());
    EXPECT_TRUE(engine::Controllers::touchControlsEnabled());
    EXPECT_FALSE(hub.CurrentEvent);
    EXPECT_FALSE(challenge.isComplete);
    EXPECT_FALSE(challenge.isInProcess);
    EXPECT_TRUE(challenge.hasTime);
    EXPECT_EQ(challenge.currentObject, 0);
    EXPECT_FALSE(challenge.object().activeSelf());
    EXPECT_FALSE(challenge.panelComplete->activeSelf());
}

TEST_F(GameEventFixture, anItemTouchedByTwoOfThePlayersCollidersCountsOnce) {
    accept();
    ObjectTaker* item = items().front();
    // The second collider sits on the same tagged object, so both calls look like the player. They
    // arrive without a step in between, as two contacts of one physics step would, and only the
    // item itself can tell that it was already taken.
    auto& second = player.addComponent<engine::SphereCollider>();
    item->onTriggerEnter(*capsule);
    item->onTriggerEnter(second);
    EXPECT_EQ(challenge.currentObject, 1);
}

TEST_F(GameEventFixture, onlyThePlayerTakesAnItemAndOneKeptForCleanUpStaysDeactivated) {
    accept();
    ObjectTaker* item = items().front();
    // With destroy off, a taken item is deactivated and stays under its spot instead of being
    // removed.
    item->destroy = false;
    SceneObject& stranger = tw->createObject("Stranger");
    // The stranger's object was never given the Player tag, so its touch must leave both the
    // counter and the item alone.
    item->onTriggerEnter(stranger.addComponent<engine::SphereCollider>());
    EXPECT_EQ(challenge.currentObject, 0);
    item->onTriggerEnter(*capsule);
    tw.step();
    EXPECT_EQ(challenge.currentObject, 1);
    ASSERT_EQ(items().size(), 3u) << "kept at its spot";
    EXPECT_FALSE(items().front()->object().activeSelf());
}

TEST_F(GameEventFixture, theClockShowsWholeSecondsAndARunBelowZeroIsLostWithItsItemsRemoved) {
    accept();
    // One frame is added because the step takes it off again. About 74.6 seconds remain and the
    // text reads 74, so the fraction is dropped; rounding would show 75.
    challenge.timeLeft = 74.6f + tw.dt;
    tw.step();
    EXPECT_EQ(challenge.time->text, "74 seg");

    // Half a frame is left, so this step takes the clock to minus half a frame and the run is
    // lost.
    challenge.timeLeft = 0.5f * tw.dt;
    tw.step();
    EXPECT_EQ(challenge.time->text, "0");
    EXPECT_FALSE(challenge.isComplete);
    EXPECT_FALSE(challenge.isInProcess);
    EXPECT_FALSE(challenge.hasTime);
    EXPECT_FALSE(hub.playerisOnEvent);
    // The items are looked for one step after the loss, which leaves their removal a frame to take
    // effect.
    tw.step();
    EXPECT_TRUE(items().empty());
    tw.stepSeconds(6.1f);
    EXPECT_EQ(key(), "evet_nocomplete");
}

TEST_F(GameEventFixture, aRunEndsOnlyOnceItsClockGoesBelowZero) {
    accept();
    // One and a half frames: the first step leaves half a frame, which still counts as running,
    // and the second goes below zero.
    challenge.timeLeft = 1.5f * tw.dt;
    tw.step();
    EXPECT_TRUE(challenge.hasTime) << "half a frame left";
    tw.step();
    EXPECT_FALSE(challenge.hasTime);
}

// The run counts what it placed: two spots of three listed wins with two.
TEST_F(GameEventFixture, aSpotListShorterThanTheCollectionIsWonWithTheItemsItPlaced) {
    engine::Transform& spots = challenge.ObjectCollection->transform();
    // The middle spot is left out and stays empty. A total taken from the three children would
    // leave this run stuck at 2 of 3.
    challenge.objectPosition = {spots.child(0)->object(), spots.child(2)->object()};
    accept();
    ASSERT_EQ(challenge.totalObject, 2);
    for (ObjectTaker* item : items()) item->onTriggerEnter(*capsule);
    tw.step();
    EXPECT_TRUE(challenge.isComplete);
}

TEST_F(GameEventFixture, aRunThatPlacedNothingCannotBeWonAndEndsLost) {
    // No spots are listed either, so nothing is placed and both counters are zero. Zero of zero
    // must not count as a full collection, and the run has to wait for its clock.
    challenge.autoFillCollection = false;
    accept();
    tw.step();
    EXPECT_EQ(challenge.count->text, "0/0");
    EXPECT_FALSE(challenge.isComplete);
    tw.stepSeconds(GameEvent::kRunSeconds + 0.1f);
    EXPECT_FALSE(challenge.isComplete);
    EXPECT_FALSE(challenge.isInProcess);
    EXPECT_FALSE(challenge.hasTime);
}

TEST_F(GameEventFixture, withoutItsClockARunShowsTheCountersAndNeverEndsByItself) {
    challenge.hasTime = false;
    accept();
    // Longer than a full run, so a clock that was still ticking would have ended it; the untouched
    // timeLeft shows that it never moved.
    tw.stepSeconds(GameEvent::kRunSeconds + 1.0f);
    EXPECT_EQ(challenge.count->text, "0/3");
    EXPECT_TRUE(challenge.isInProcess);
    EXPECT_FLOAT_EQ(challenge.timeLeft, GameEvent::kRunSeconds);
}

TEST_F(GameEventFixture, aChallengeWithoutCounterPanelRunsToItsEndWithoutErrors) {
    challenge.panelCounter = nullptr;
    tw.log().clear(); // the hub's start has had its say about the missing sky
    accept();
    // Skips to the last frame of the run. The wait that follows covers both the loss and the
    // delayed panel, which are the places where the absent counter panel could be used.
    challenge.timeLeft = 0.5f * tw.dt;
    tw.stepSeconds(6.5f);
    EXPECT_TRUE(challenge.panelComplete->activeSelf());
    for (const engine::LogEntry& entry : tw.log().entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
}

TEST(GameEventContinueTest, continueWithNoChallengeRunningOnlyUnlocksTheControls) {
    GameTestWorld tw;
    auto& hub = tw->createObject("GameState").addComponent<GameState>();
    SceneObject& plain = tw->createObject("NotAChallenge");
    // The current event is set but carries no challenge component. ContinueGame must still hand
    // back the controls and leave the reference as it was, since there is no run to close.
    hub.CurrentEvent = plain;
    // The switch is reached through the class and not through the world, so it is turned off
    // first; otherwise the check could pass on a value that was already true.
    engine::Controllers::setTouchControlsEnabled(false);
    hub.ContinueGame();
    EXPECT_TRUE(engine::Controllers::touchControlsEnabled());
    EXPECT_EQ(hub.CurrentEvent.get(), &plain);
}

} // namespace
} // namespace veradell::test
