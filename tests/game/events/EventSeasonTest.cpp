/*
 * Runs the stages of a seasonal event against a small hub and checks what each one takes from the
 * game and gives back. SeasonScene builds the hub, the sky and a disabled season with two hidden
 * stage objects, and accept then starts the stage chosen by the event kind and its index. Stages
 * with nothing to run must let the player go again, while the others hold the player through the
 * hub's flag until they end. The log is emptied after set-up, so tests can match the messages of
 * the start alone.
 */
#include "game/GameTestWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/input/Controllers.h"
#include "engine/kits/SkySystem.h"
#include "game/ads/AdvertWrapper.h"
#include "game/core/GameState.h"
#include "game/events/EventSeason.h"
#include "game/events/NewYearEvent.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using engine::SceneObject;
using game::EventSeason;
using game::GameState;
using Events = EventSeason::Events;

// A hub with its pause panel, camera rig, waypoint marker and adverts, a sky
// at noon, and an event with two stage objects.
struct SeasonScene {
    explicit SeasonScene(Events events, int stage = 0) {
        SceneObject& hubObject = tw->createObject("GameState");
        hub = &hubObject.addComponent<GameState>();
        hubObject.addComponent<game::AdvertWrapper>();
        hub->ads = hubObject.getComponent<game::AdvertWrapper>();
        hub->PanelPause = tw->createObject("PanelPause");
        hub->MainCameraGame = tw->createObject("CameraRig");
        hub->Waypointer = tw->createObject("Waypointer");
        sky = &tw->createObject("Sky").addComponent<engine::SkySystem>();
        sky->setTime(12, 0, 0);

        SceneObject& root = tw->createObject("Event");
        season = &root.addComponent<EventSeason>();
        season->events = events;
        season->currentEvent = stage;
        for (const char* name : {"Stage0", "Stage1"}) {
            SceneObject& stageObject = tw->createObject(name, &root.transform());
            stageObject.setActive(false);
            season->gameEvents.push_back(stageObject);
        }
        // The ceremony's controller sits on the second stage object, which is still hidden here.
        // Its graph needs just the Start parameter that the test reads back and one state to rest
        // in.
        auto& ceremony = season->gameEvents[1]->addComponent<engine::AnimationController>();
        engine::AnimatorGraphBuilder graph("Ceremony");
        graph.boolParameter("Start");
        graph.state("Idle", 1.0f);
        ceremony.graph = graph.build();
        season->Animator = ceremony;
        // The season stays disabled through the set-up step, so it does nothing per frame until
        // accept enables it.
        season->setEnabled(false);
        tw.step();
        // Drops whatever the components logged while starting, so that exact matches on the log
        // count only what accept causes.
        tw.log().clear();
    }

    // As the NPC's Yes does: enable, start, then mark the player on an event.
    void accept() {
        season->setEnabled(true);
        season->startSeason();
        hub->playerisOnEvent = true;
    }
    bool stageShown(int index) const { return season->gameEvents[static_cast<std::size_t>(index)]->activeSelf(); }
    bool touchControls() const { return engine::Controllers::touchControlsEnabled(); }

    GameTestWorld tw;
    GameState* hub = nullptr;
    engine::SkySystem* sky = nullptr;
    EventSeason* season = nullptr;
};

TEST(EventSeason, aStageWithNothingToRunOnlyLogsAndLeavesThePlayerFreeForTheNextOffer) {
    struct Case {
        Events events;
        int stage;
    };
    // Both stages exist for each event here, but these pairs have nothing to run. The last pair is
    // different: index 2 lies past the two stage objects, so it also checks that nothing outside
    // the list is touched.
    for (const Case c : {Case{Events::Navidad, 0}, Case{Events::Navidad, 1}, Case{Events::NewYear, 0},
                         Case{Events::Sepetember15, 2}}) {
        // Packs event and stage into one number for the failure message: an event of value 2 at
        // stage 1 would read 21.
        SCOPED_TRACE(static_cast<int>(c.events) * 10 + c.stage);
        SeasonScene scene(c.events, c.stage);
        scene.accept();
        EXPECT_TRUE(scene.tw.log().containsExactly("cargando"));
        EXPECT_EQ(scene.tw.log().entries().size(), 1u);
        EXPECT_FALSE(scene.season->isInProgress);
        EXPECT_FALSE(scene.stageShown(0));
        EXPECT_FALSE(scene.stageShown(1));
        EXPECT_TRUE(scene.hub->PanelPause->activeSelf());
        // The flag raised at the end of accept is still up here, and it takes a frame of the
        // enabled season to lower it.
        scene.tw.step();
        EXPECT_FALSE(scene.hub->playerisOnEvent);
    }
}

TEST(EventSeason, theDeliveryStageShowsItsObjectAndKeepsThePlayerOnTheEvent) {
    SeasonScene scene(Events::Sepetember15, 0);
    scene.accept();
    // Several frames pass on purpose: the season lowers the flag of an idle stage within one
    // frame, so a flag that is still up shows that a stage in progress is left alone.
    scene.tw.step(3);
    EXPECT_TRUE(scene.season->isInProgress);
    EXPECT_TRUE(scene.stageShown(0));
    EXPECT_FALSE(scene.stageShown(1));
    EXPECT_TRUE(scene.hub->playerisOnEvent);
}

TEST(EventSeason, theNightCeremonyTakesTheGameAndGivesItBackWhenItsAnimationEnds) {
    SeasonScene scene(Events::Sepetember15, 1);
    scene.accept();
    EXPECT_TRUE(scene.season->isInProgress);
    EXPECT_FALSE(scene.hub->PanelPause->activeSelf());
    EXPECT_FALSE(scene.hub->MainCameraGame->activeSelf());
    EXPECT_FALSE(scene.hub->Waypointer->activeSelf());
    EXPECT_FALSE(scene.touchControls());
    EXPECT_TRUE(scene.tw.log().contains("Loading the interstitial ad."));
    EXPECT_TRUE(scene.stageShown(1));
    EXPECT_TRUE(scene.season->Animator->getBool("Start"));
    // The sky started at noon, so 23:00 proves that the ceremony moved it, and the stopped clock
    // keeps it there for the exact comparison.
    EXPECT_FALSE(scene.sky->timeProgress);
    EXPECT_EQ(scene.sky->hour(), 23);
    EXPECT_EQ(scene.sky->minute(), 0);
    scene.tw.stepSeconds(1.0f);
    EXPECT_TRUE(scene.hub->playerisOnEvent);

    // The end is called by hand because the one-state graph built here has no event that would
    // report it. Everything taken at the start is then checked without another step, so the
    // hand-back must happen inside this call.
    scene.season->OnFinishAnimation();
    EXPECT_TRUE(scene.season->isComplete);
    EXPECT_FALSE(scene.season->isInProgress);
    EXPECT_FALSE(scene.stageShown(1));
    EXPECT_TRUE(scene.sky->timeProgress);
    EXPECT_TRUE(scene.hub->PanelPause->activeSelf());
    EXPECT_TRUE(scene.hub->MainCameraGame->activeSelf());
    EXPECT_TRUE(scene.touchControls());
    // Shown, or tried when none is ready.
    EXPECT_TRUE(scene.tw.log().contains("Showing interstitial ad.") ||
                scene.tw.log().contains("Interstitial ad is not ready yet."));
    // Unlike an idle stage, the ceremony lowers the flag itself, with no frame in between.
    EXPECT_FALSE(scene.hub->playerisOnEvent);
}

TEST(EventSeason, theNewYearsSecondStageStartsTheFakeClockOfItsCountdown) {
    SeasonScene scene(Events::NewYear, 1);
    // The countdown lives on the first stage's object although the second stage is the one
    // started, so the season has to reach across its list to find it.
    auto& countdown = scene.season->gameEvents[0]->addComponent<game::NewYearEvent>();
    countdown.isCounter = true;
    scene.accept();
    EXPECT_TRUE(scene.tw.log().contains("Evento Automatico"));
    EXPECT_FALSE(countdown.isNow);
    EXPECT_EQ(countdown.FakeDate.month, 12);
    EXPECT_EQ(countdown.FakeDate.day, 31);
    scene.tw.step(2);
    // The countdown runs: the player is on the event until its celebration.
    EXPECT_TRUE(scene.hub->playerisOnEvent);
}

TEST(EventSeason, theConversationReadsTheKeyOfTheCurrentStage) {
    SeasonScene scene(Events::Sepetember15, 0);
    scene.season->keysMainNPC = {"ev_a", "ev_b"};
    EXPECT_EQ(scene.season->stageKey(), "ev_a");
    scene.season->currentEvent = 1;
    EXPECT_EQ(scene.season->stageKey(), "ev_b");
    // Index 2 is past both keys and must be answered without reading beyond the list.
    scene.season->currentEvent = 2;
    EXPECT_EQ(scene.season->stageKey(), "");
}

} // namespace
} // namespace veradell::test
