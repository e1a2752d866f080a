/*
 * Exercises the central game hub: which copy survives when a second appears or the scene is loaded
 * again, pausing, fades to and from black, locking of the touch controls, sounds and counters. The
 * fixture gives a hub with a hidden black panel, and tests step the world to let routines and
 * timed removals run. Sound tests first need a template object in the scene, which the hub looks
 * up when it starts and copies for each sound.
 */
#include "game/GameTestWorld.h"
#include "support/Journal.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Controllers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace veradell::test {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;
using engine::SceneObject;
using game::GameState;

// Carries a length but no audio data, which is enough for timing. Each call makes a new clip, so a
// test can tell its own sounds apart by pointer.
std::shared_ptr<const AudioClip> clipOf(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "beep";
    clip->length = seconds;
    return clip;
}

class GameStateTest : public ::testing::Test {
protected:
    // The panel starts inactive and fully transparent, so a fade to black has to switch it on as
    // well as raise its alpha.
    GameStateTest() : hub(tw->createObject("GameState").addComponent<GameState>()) {
        SceneObject& black = tw->createObject("PanelBlack");
        black.addComponent<engine::Image>().color = engine::Color(0, 0, 0, 0);
        black.setActive(false);
        hub.PanelBlack = black;
    }

    float blackAlpha() const { return hub.PanelBlack->getComponent<engine::Image>()->color.a; }

    // The copies of the sound template that play `clip`.
    std::vector<AudioSource*> playersOf(const std::shared_ptr<const AudioClip>& clip) {
        auto sources = tw->findComponents<AudioSource>();
        // Clips are compared by pointer, not by name, as they are all called the same. The
        // template has no clip set here and so is not counted.
        std::erase_if(sources, [&](AudioSource* s) { return s->clip != clip; });
        return sources;
    }

    // Must be called before the first step of a test, because the hub looks for the template when
    // it starts. Without one the sound calls only log a failure.
    SceneObject& soundTemplate() {
        SceneObject& players = tw->createObject("SoundPlayers");
        players.addComponent<AudioSource>().spatialBlend = 1.0f;
        players.getComponent<AudioSource>()->outputGroup = "Effects";
        tw.step(); // the hub's start finds it
        return players;
    }

    GameTestWorld tw;
    GameState& hub;
};

TEST_F(GameStateTest, aSecondHubDestroysItsWholeObjectBeforeAnythingOnItStarts) {
    Journal journal;
    SceneObject& second = tw->createObject("Second");
    second.addComponent<GameState>();
    addRecorder(second, journal, "sibling");
    // The plain reference `second` must not be used after the step, which destroys the object.
    // This Ref turns false instead and can be tested.
    Ref<SceneObject> secondRef(second);
    tw.step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameState::Instance().get(), &hub);
    // The recorder would have noted its start in the journal. Finding no such entry shows that the
    // object was gone before its other components could start.
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "sibling:start0"), 0);
}

TEST(GameStateRestartTest, theSurvivingHubTakesTheReferencesOfTheNewSceneAndKeepsItsOwn) {
    GameTestWorld tw;
    // The function runs on each load, so the second load makes a second hub with references to new
    // objects. That hub goes away, but its references must reach the first one.
    tw->scenes().define("Main", [](engine::World& w) {
        SceneObject& hubObject = w.createObject("GameState");
        auto& hub = hubObject.addComponent<GameState>();
        // The music hangs below the hub and survives with it, so this reference must stay the
        // same. The panels and the sound template belong to the scene and are replaced.
        hub.mainGame = w.createObject("Music", &hubObject.transform()).addComponent<AudioSource>();
        hub.PanelPause = w.createObject("PanelPause");
        hub.Waypointer = w.createObject("Waypointer");
        hub.AudioClicMenu = clipOf(0.2f);
        w.createObject("SoundPlayers").addComponent<AudioSource>();
        // The list holds the hub itself. After the reload the first entry must be the surviving
        // hub and not the copy that was destroyed.
        hub.DontLoad = {hubObject, w.createObject("InputController")};
    });
    tw->scenes().load("Main");
    tw.step(2);
    GameState* first = GameState::Instance().get();
    ASSERT_NE(first, nullptr);
    AudioSource* music = first->mainGame.get();
    // These watch the objects of the first scene and turn false once it is gone, which proves that
    // the hub's later references lead to new objects.
    const Ref<SceneObject> firstPause = first->PanelPause;
    const Ref<SceneObject> firstSoundTemplate = first->audioSource;
    first->Kills = 3;

    tw->scenes().load("Main");
    tw.step(2);

    EXPECT_EQ(GameState::Instance().get(), first);
    EXPECT_EQ(tw->findComponents<GameState>().size(), 1u);
    EXPECT_EQ(first->Kills, 3);
    EXPECT_FALSE(firstPause);
    EXPECT_TRUE(first->PanelPause);
    EXPECT_TRUE(first->Waypointer);
    EXPECT_FALSE(firstSoundTemplate);
    EXPECT_TRUE(first->audioSource);
    EXPECT_EQ(first->mainGame.get(), music);
    EXPECT_TRUE(first->AudioClicMenu);
    ASSERT_EQ(first->DontLoad.size(), 2u);
    EXPECT_EQ(first->DontLoad[0].get(), &first->object());
    EXPECT_EQ(first->DontLoad[1]->name(), "InputController");
}

// A second copy of the scene brings its own player, and a copy of a
// single-instance object that destroys itself while the scene activates.
TEST(GameStateRestartTest, theSurvivingHubTakesTheNewPlayerButNoObjectOnItsWayOut) {
    GameTestWorld tw;
    int loads = 0;
    tw->scenes().define("Main", [&loads](engine::World& w) {
        ++loads;
        SceneObject& single = w.createObject("Single");
        // Only the first copy is kept. The second is marked for destruction but still handed to
        // the new hub below, so that hub carries references to an object that is about to vanish.
        if (loads == 1) w.keepAcrossLoads(single);
        if (loads == 2) w.destroy(single);
        auto& hub = w.createObject("GameState").addComponent<GameState>();
        hub.CurrentPlayer = w.createObject("Player");
        hub.Waypointer = single;
        hub.DontLoad = {single};
    });
    tw->scenes().load("Main");
    tw.step(2);
    GameState* first = GameState::Instance().get();
    ASSERT_NE(first, nullptr);
    const Ref<SceneObject> firstPlayer = first->CurrentPlayer;
    // A raw pointer will do, because this object is kept across the load.
    SceneObject* kept = first->Waypointer.get();

    tw->scenes().load("Main");
    tw.step(2);

    EXPECT_FALSE(firstPlayer);
    ASSERT_TRUE(first->CurrentPlayer);
    EXPECT_EQ(first->CurrentPlayer.get(), tw->find("Player"));
    // The player was replaced by the new one, yet here the old reference has to stay, since taking
    // the new hub's value would leave nothing once the copy is destroyed.
    EXPECT_EQ(first->Waypointer.get(), kept);
    ASSERT_EQ(first->DontLoad.size(), 1u);
    EXPECT_EQ(first->DontLoad[0].get(), kept);
}

// Pause is a switch: the same call stops and restarts time, so callers must know the present
// state.
TEST_F(GameStateTest, pauseStopsTimeAndASecondPauseRestartsIt) {
    hub.Pause();
    EXPECT_TRUE(GameState::pause);
    EXPECT_EQ(tw->time().timeScale, 0.0f);
    hub.Pause();
    EXPECT_FALSE(GameState::pause);
    EXPECT_EQ(tw->time().timeScale, 1.0f);
}

TEST_F(GameStateTest, blackFadesInOverItsTimeAndOutAgainUnlockingTheControlsAfterwards) {
    // Fifteen frames should bring about half of the 0.5 s fade and 35 the whole of it. The
    // controls are locked at once, before the fade has moved.
    hub.ShowBlack(0.5f, true);
    EXPECT_FALSE(engine::Controllers::touchControlsEnabled());
    EXPECT_TRUE(hub.PanelBlack->activeSelf());
    tw.step(15);
    EXPECT_NEAR(blackAlpha(), 0.5f, 0.04f);
    tw.step(20);
    EXPECT_NEAR(blackAlpha(), 1.0f, 0.04f);

    hub.HideBlack(0.5f, true);
    tw.step(25);
    // The fade is still under way after 25 frames, so both the lock and the panel must hold. They
    // are released only when it has ended.
    EXPECT_FALSE(engine::Controllers::touchControlsEnabled());
    EXPECT_TRUE(hub.PanelBlack->activeSelf());
    tw.step(10);
    EXPECT_TRUE(engine::Controllers::touchControlsEnabled());
    EXPECT_FALSE(hub.PanelBlack->activeSelf());
    EXPECT_NEAR(blackAlpha(), 0.0f, 0.04f);
}

TEST_F(GameStateTest, aFadeOfNoDurationSetsTheStartAlphaThenEndsInTheNextFramePausedOrNot) {
    // The unpaused round goes first, because nothing here resumes time once Pause has been called.
    // The panel is switched on again each round, as the previous fade switched it off.
    for (bool paused : {false, true}) {
        if (paused) hub.Pause();
        hub.PanelBlack->setActive(true);
        hub.PanelBlack->getComponent<engine::Image>()->color.a = 0.3f;
        auto fade = hub.startRoutine(hub.FadeTo(0.0f, 0.0f));
        // The alpha keeps its starting 0.3 and is never set to the target of 0. With no duration
        // the fade just ends in the next frame and hides the panel.
        EXPECT_FLOAT_EQ(blackAlpha(), 0.3f) << paused;
        tw.step();
        EXPECT_FALSE(hub.isRoutineRunning(fade)) << paused;
        EXPECT_FLOAT_EQ(blackAlpha(), 0.3f) << paused;
        EXPECT_FALSE(hub.PanelBlack->activeSelf()) << paused;
    }
}

TEST_F(GameStateTest, whilePausedNoFadeMovesAndTheDelayedUnlockWaits) {
    hub.PanelBlack->setActive(true);
    hub.PanelBlack->getComponent<engine::Image>()->color.a = 1.0f;
    engine::Controllers::setTouchControlsEnabled(false);
    hub.Pause();
    hub.HideBlack(0.5f, true);
    // Sixty frames would be more than enough for a running 0.5 s fade, so the unchanged alpha
    // shows that it depends on the stopped game time.
    tw.step(60);
    EXPECT_FALSE(engine::Controllers::touchControlsEnabled());
    EXPECT_TRUE(hub.PanelBlack->activeSelf());
    EXPECT_FLOAT_EQ(blackAlpha(), 1.0f);

    // The second call resumes time. The waiting fade and unlock then finish by themselves without
    // being asked for again.
    hub.Pause();
    tw.step(40);
    EXPECT_TRUE(engine::Controllers::touchControlsEnabled());
    EXPECT_FALSE(hub.PanelBlack->activeSelf());
}

TEST_F(GameStateTest, continueWithoutAnEventOnlyUnlocksTheControls) {
    engine::Controllers::setTouchControlsEnabled(false);
    hub.ContinueGame();
    EXPECT_TRUE(engine::Controllers::touchControlsEnabled());
    EXPECT_FALSE(hub.CurrentEvent);
}

TEST_F(GameStateTest, aPositionedSoundPlaysACopyOfTheTemplateUntilTheClipEnds) {
    soundTemplate();
    auto clip = clipOf(1.0f);
    // The two pitch bounds are percentages, so 100 and 100 leave only a pitch of 1.0, which can be
    // checked exactly.
    hub.CreateSound(clip, {1.0f, 2.0f, 3.0f}, 100.0f, 100.0f, 0.7f, 25.0f);
    auto players = playersOf(clip);
    ASSERT_EQ(players.size(), 1u);
    AudioSource& copy = *players[0];
    EXPECT_FLOAT_EQ(copy.pitch, 1.0f);
    EXPECT_FLOAT_EQ(copy.volume, 0.7f);
    EXPECT_FLOAT_EQ(copy.maxDistance, 25.0f);
    EXPECT_TRUE(copy.isPlaying());
    EXPECT_EQ(copy.transform().position(), engine::Vec3(1.0f, 2.0f, 3.0f));

    // Bounds of 90 and 110 allow a pitch from 0.9 to 1.1. The first copy is still playing at 1.0
    // and passes the same check.
    hub.CreateSound(clip, {}, 90.0f, 110.0f, 1.0f, 10.0f);
    for (AudioSource* player : playersOf(clip)) {
        EXPECT_GE(player->pitch, 0.9f);
        EXPECT_LE(player->pitch, 1.1f);
    }
    // The copies outlive the 1 s clip slightly: both are still there after 1.05 s and gone by 1.15
    // s.
    tw.stepSeconds(1.05f);
    EXPECT_EQ(playersOf(clip).size(), 2u);
    tw.stepSeconds(0.1f);
    EXPECT_TRUE(playersOf(clip).empty());
}

TEST_F(GameStateTest, aFlatSoundPlaysAtTheMainCameraWithoutMixerOrDistance) {
    soundTemplate();
    SceneObject& camera = tw->createObject("Main Camera");
    // The hub is expected to place the sound at the camera that carries this tag. The position is
    // off the origin, so a copy left at the default place would fail.
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    camera.transform().setPosition({5.0f, 0.0f, -2.0f});
    auto clip = clipOf(0.5f);
    hub.Create2DSound(clip, 100.0f, 100.0f, 0.4f);
    auto players = playersOf(clip);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->transform().position(), engine::Vec3(5.0f, 0.0f, -2.0f));
    // The template was given a blend of 1 and an output group, so these checks show that both are
    // changed on the copy.
    EXPECT_EQ(players[0]->spatialBlend, 0.0f);
    EXPECT_EQ(players[0]->outputGroup, "");
    EXPECT_FLOAT_EQ(players[0]->volume, 0.4f);
}

TEST_F(GameStateTest, aStretchThatEndsWhereItStartsStopsAtOnceButItsCopyStaysForTheWholeClip) {
    soundTemplate();
    auto clip = clipOf(1.0f);
    hub.CreateSoundRange(clip, {}, 0.5f, 0.2f, 0.2f);
    auto players = playersOf(clip);
    ASSERT_EQ(players.size(), 1u);
    // Start and end are both 0.2, so the stretch is 0 s long and must end at the current audio
    // time. This is compared before any step, as the clock moves on with the world.
    EXPECT_EQ(players[0]->scheduledEndTime(), engine::Audio::clock());
    tw.step();
    EXPECT_FALSE(players[0]->isPlaying());
    tw.stepSeconds(1.0f);
    // The copy's removal goes by the length of the whole clip and not by that of the stretch, so
    // it is still there after a second of silence.
    EXPECT_EQ(playersOf(clip).size(), 1u);
    tw.stepSeconds(0.15f);
    EXPECT_TRUE(playersOf(clip).empty());
}

TEST_F(GameStateTest, soundFailuresAreLoggedAndAnEmptyClipIsIgnoredQuietly) {
    struct Case {
        const char* what;
        std::function<void()> play;
        engine::LogLevel level;
    };
    auto clip = clipOf(1.0f);
    // The stretch call reports its failure as Info and the other two as Error. It is also the one
    // that logs when the clip is null.
    const Case failing[] = {
        {"positioned", [&] { hub.CreateSound(clip, {}, 100, 100, 1, 10); }, engine::LogLevel::Error},
        {"flat", [&] { hub.Create2DSound(clip, 100, 100, 1); }, engine::LogLevel::Error},
        {"stretch", [&] { hub.CreateSoundRange(clip, {}, 1, 0, 1); }, engine::LogLevel::Info},
        {"stretch without clip", [&] { hub.CreateSoundRange(nullptr, {}, 1, 0, 1); }, engine::LogLevel::Info},
    };
    // The hub starts here and finds no template, so each call below fails. The log is cleared for
    // every case so that exactly one entry can be asked for.
    tw.step(); // no "SoundPlayers" to find
    for (const Case& c : failing) {
        tw.log().clear();
        c.play();
        ASSERT_EQ(tw.log().entries().size(), 1u) << c.what;
        EXPECT_TRUE(tw.log().entries()[0].message.starts_with("Se genero une error ")) << c.what;
        EXPECT_EQ(tw.log().entries()[0].level, c.level) << c.what;
    }
    tw.log().clear();
    // Here the null clip is noticed before the missing template matters, so nothing is logged.
    hub.CreateSound(nullptr, {}, 100, 100, 1, 10);
    hub.Create2DSound(nullptr, 100, 100, 1);
    EXPECT_TRUE(tw.log().entries().empty());
}

// One call to each leaves both at 1, so neither call touches the other's counter.
TEST_F(GameStateTest, countersRiseByOneAndADayIsLogged) {
    hub.SumKills();
    hub.SumDay();
    EXPECT_EQ(hub.Kills, 1);
    EXPECT_EQ(hub.DayPlay, 1);
    EXPECT_TRUE(tw.log().containsExactly("hi"));
}

} // namespace
} // namespace veradell::test
