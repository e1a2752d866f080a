/*
 * Runs start-up and scene-level components in a small test world and checks what they leave
 * behind: scene loads, panels, music, time scale, pause and timed removal. Tests create objects,
 * set the component's fields and then step the world, since loads, music changes and removals take
 * effect as frames run. Two fixtures share the wiring, one for the logo screen with its scenes and
 * one for the hub with its two audio sources. Results are read from component state, the active
 * scene's name or the log.
 */
#include "game/GameTestWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/core/AddSceneManager.h"
#include "game/core/AnimationEvent.h"
#include "game/core/DestroyObjectTimer.h"
#include "game/core/GameController.h"
#include "game/core/GameState.h"
#include "game/core/LoadSceneManager.h"
#include "game/core/LogoManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

namespace veradell::test {
namespace {

using engine::Ref;
using engine::SceneObject;
using Tovrel::Utils::Logo::LogoManager;

std::shared_ptr<const engine::AudioClip> clipNamed(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = 30.0f;
    return clip;
}

class LogoManagerTest : public ::testing::Test {
protected:
    LogoManagerTest() : logo(tw->createObject("LogoManager").addComponent<LogoManager>()) {
        tw->scenes().define("Main", [](engine::World& w) { w.createObject("main"); });
        tw->scenes().define("FirstRun", [](engine::World& w) { w.createObject("firstRun"); });
        tw->scenes().define("Neutral", [](engine::World& w) { w.createObject("neutral"); });
        // Index 0 is the ordinary target and index 1 the first-run one; the expected names in the
        // tests below depend on this order.
        logo.Nivel = {"Main", "FirstRun"};
        logo.keyOptions = "lang_set";
        SceneObject& icon = tw->createObject("PanelIcon");
        SceneObject& load = tw->createObject("PanelLoad");
        // Hidden at first, so that the swap of the two panels can be seen.
        load.setActive(false);
        logo.panelIcon = icon;
        logo.panelLoad = load;
        logo.Slider = tw->createObject("Slider").addComponent<engine::Slider>();
        // The loads below replace the scene these live in.
        for (SceneObject* object : {&logo.object(), &icon, &load, &logo.Slider->object()}) tw->keepAcrossLoads(*object);
    }

    // `tw` must stay declared above `logo`, which is initialised from an object created in it.
    GameTestWorld tw;
    LogoManager& logo;
};

TEST_F(LogoManagerTest, theFirstRunSceneIsChosenOnlyWhileItsKeyIsMissing) {
    struct Case {
        bool hasOptions;
        bool keyStored;
        const char* expected;
    };
    // Only options without a stored key give "FirstRun"; a stored key, or no options at all, gives
    // "Main".
    const Case cases[] = {
        {false, false, "Main"},
        {false, true, "Main"},
        {true, true, "Main"},
        {true, false, "FirstRun"},
    };
    // Set explicitly, because the mode left untouched in the next test loads in the background.
    logo.mode = LogoManager::Mode::Normal;
    for (const Case& c : cases) {
        // Three cases in a row expect "Main", so without a neutral scene in between, a `LoadLevel`
        // that did nothing would pass the second and third.
        tw->scenes().load("Neutral");
        tw.step();
        engine::Prefs::deleteAll();
        if (c.keyStored) engine::Prefs::setString("lang_set", "");
        logo.hasOptions = c.hasOptions;
        logo.LoadLevel();
        tw.step();
        EXPECT_EQ(tw->scenes().activeSceneName(), c.expected) << c.hasOptions << c.keyStored;
    }
}

TEST_F(LogoManagerTest, aBackgroundLoadSwapsThePanelsAndDrivesTheBarUntilTheSceneTakesOver) {
    logo.hasOptions = true;
    logo.LoadLevel();
    EXPECT_TRUE(logo.isLoadAsync);
    EXPECT_TRUE(logo.panelLoad->activeSelf());
    EXPECT_FALSE(logo.panelIcon->activeSelf());
    ASSERT_TRUE(logo.async);
    std::vector<float> bar;
    // The cap of 20 frames turns a load that never finishes into a failed scene check instead of
    // an endless loop.
    while (!logo.async->isDone() && bar.size() < 20) {
        tw.step();
        if (logo.Slider) bar.push_back(logo.Slider->value());
    }
    ASSERT_FALSE(bar.empty());
    EXPECT_GT(bar.back(), 0.0f);
    // The bar may stand still between frames but must not move back.
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_EQ(tw->scenes().activeSceneName(), "FirstRun");
}

TEST_F(LogoManagerTest, aQuickLoadWaitsWithAFullBarForTheLoadingPanelsMinimumTime) {
    logo.minimumLoadSeconds = 0.5f;
    const std::string before = tw->scenes().activeSceneName();
    logo.LoadLevel();
    // With steps of a sixtieth of a second, 28 steps come to about 0.47 s and 4 more to 0.53 s, on
    // either side of the 0.5 s minimum. The bar is already full at the first check, so it is the
    // minimum time that holds the scene back.
    tw.step(28); // just under half a second
    EXPECT_EQ(tw->scenes().activeSceneName(), before);
    EXPECT_FALSE(logo.async->isDone());
    EXPECT_FLOAT_EQ(logo.Slider->value(), 1.0f);
    tw.step(4); // just over it
    EXPECT_TRUE(logo.async->isDone());
    EXPECT_EQ(tw->scenes().activeSceneName(), "Main");
}

TEST_F(LogoManagerTest, withoutABarEachFrameSaysTheLoadIsNotShown) {
    logo.Slider = nullptr;
    logo.LoadLevel();
    tw.step();
    tw.step();
    // One message per frame: two steps, two lines.
    EXPECT_EQ(tw.log().count("Async not loaded!"), 2u);
}

TEST(AnimationEventTest, theEndOfTheClipRunsEveryCallbackInOrderEvenPastAFailingOne) {
    GameTestWorld tw;
    auto& relay = tw->createObject("Logo").addComponent<game::AnimationEvent>();
    std::vector<int> calls;
    // The middle callback throws. The relay must log its message and still reach the third, which
    // leaves 1 and 3 in the list.
    relay.OnEventFinish = {[&] { calls.push_back(1); }, [] { throw std::runtime_error("broken"); },
                           [&] { calls.push_back(3); }};
    relay.onAnimationFinish();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(tw.log().contains("broken"));
}

// Gives the hub separate sources for event music and ambience, both children of the hub's object.
class SceneMusicTest : public ::testing::Test {
protected:
    SceneMusicTest() {
        SceneObject& hubObject = tw->createObject("GameState");
        hub = &hubObject.addComponent<game::GameState>();
        hub->mainGame = tw->createObject("MusicEvent", &hubObject.transform()).addComponent<engine::AudioSource>();
        hub->asMain = tw->createObject("MusicAmbience", &hubObject.transform()).addComponent<engine::AudioSource>();
    }

    GameTestWorld tw;
    game::GameState* hub;
};

TEST_F(SceneMusicTest, anEventSongReplacesTheHubsEventMusicOnceAndThenRests) {
    hub->mainGame->clip = clipNamed("town");
    // A song is already playing, so the test covers a replacement and not just a first start.
    hub->mainGame->play();
    auto& song = tw->createObject("Season").addComponent<game::LoadSceneManager>();
    song.audioClip = clipNamed("valentine");
    tw.step();
    EXPECT_TRUE(tw.log().containsExactly("Se agrega cancion de evento."));
    EXPECT_EQ(hub->mainGame->clip, song.audioClip);
    EXPECT_TRUE(hub->mainGame->isPlaying());
    // The component switches itself off after the swap, so the song is set once and not again on
    // later frames.
    EXPECT_FALSE(song.enabled());
}

TEST(SceneMusicWithoutHubTest, anEventSongWithoutHubOrClipDoesNothingAndStaysEnabled) {
    GameTestWorld tw;
    auto& withoutHub = tw->createObject("Season").addComponent<game::LoadSceneManager>();
    withoutHub.audioClip = clipNamed("valentine");
    tw.step();
    EXPECT_TRUE(withoutHub.enabled());
    // This hub has no `mainGame` source, and the first component is still enabled with its clip,
    // so the closing log check covers that combination as well as the missing clip.
    tw->createObject("GameState").addComponent<game::GameState>();
    auto& withoutClip = tw->createObject("Season2").addComponent<game::LoadSceneManager>();
    tw.step();
    EXPECT_TRUE(withoutClip.enabled());
    EXPECT_FALSE(tw.log().contains("Se agrega cancion de evento."));
}

TEST_F(SceneMusicTest, anAmbienceTrackIsPickedFromTheListAndItsObjectGoes) {
    SceneObject& single = tw->createObject("Ambience");
    auto only = clipNamed("rain");
    // A single track makes the pick certain, so the clip can be compared directly.
    single.addComponent<game::AddSceneManager>().ambienceMusic = {only};
    // A `Ref` turns false once its object is destroyed, whereas the plain reference would dangle.
    Ref<SceneObject> singleRef(single);
    SceneObject& empty = tw->createObject("NoAmbience");
    empty.addComponent<game::AddSceneManager>();
    Ref<SceneObject> emptyRef(empty);
    tw.step();
    EXPECT_EQ(hub->asMain->clip, only);
    EXPECT_TRUE(hub->asMain->isPlaying());
    EXPECT_FALSE(singleRef);
    // With no tracks to choose from, the object stays in the scene.
    EXPECT_TRUE(emptyRef);

    const std::vector<std::shared_ptr<const engine::AudioClip>> tracks{clipNamed("a"), clipNamed("b"), clipNamed("c")};
    // Each round needs a new picker, because the one before has removed its object. The pick is
    // random, so the test can ask only that it comes from the list.
    for (int i = 0; i < 10; ++i) {
        tw->createObject("Ambience").addComponent<game::AddSceneManager>().ambienceMusic = tracks;
        tw.step();
        EXPECT_NE(std::find(tracks.begin(), tracks.end(), hub->asMain->clip), tracks.end());
    }
}

// The ambience track that a fresh world with this seed picks from three.
std::string ambiencePickedWithSeed(std::uint64_t seed) {
    engine::WorldSettings settings = GameTestWorld::settingsWith();
    settings.seed = seed;
    GameTestWorld tw(settings);
    SceneObject& hubObject = tw->createObject("GameState");
    auto& hub = hubObject.addComponent<game::GameState>();
    hub.asMain = tw->createObject("MusicAmbience", &hubObject.transform()).addComponent<engine::AudioSource>();
    tw->createObject("Ambience").addComponent<game::AddSceneManager>().ambienceMusic = {clipNamed("a"), clipNamed("b"),
                                                                                        clipNamed("c")};
    tw.step();
    // Without a clip the result is none of the three track names, which makes the set comparison
    // in the test below fail.
    return hub.asMain->clip ? hub.asMain->clip->name : "";
}

TEST(AmbiencePickTest, eachSeedRepeatsItsPickAndSeedsTogetherReachEveryTrack) {
    std::set<std::string> picked;
    // Each seed is played twice in separate worlds, which shows that the pick repeats. If the pick
    // is even, the odds that 20 seeds miss a given track are (2/3)^20, about 0.0003, and because
    // the seeds are fixed the outcome does not change from run to run.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const std::string pick = ambiencePickedWithSeed(seed);
        EXPECT_EQ(ambiencePickedWithSeed(seed), pick) << "seed " << seed;
        picked.insert(pick);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));
}

TEST(GameControllerTest, slowMotionTogglesWithItsButtonAndResumesNormalSpeedFromAPause) {
    GameTestWorld tw;
    auto& controller = tw->createObject("GameController").addComponent<game::GameController>();
    EXPECT_EQ(tw->time().targetFrameRate, 60);
    // A whole press and release with a step after each, so that the next call counts as a new
    // press.
    auto press = [&] {
        engine::VirtualInput::setButtonDown("Slow Motion");
        tw.step();
        engine::VirtualInput::setButtonUp("Slow Motion");
        tw.step();
    };
    press();
    EXPECT_FLOAT_EQ(tw->time().timeScale, controller.slowMotion);
    press();
    EXPECT_EQ(tw->time().timeScale, 1.0f);
    // From a scale of 0 the button goes to 1 and not to `slowMotion`; in the presses above, slow
    // motion was entered from normal speed.
    engine::Time::setTimeScale(0.0f);
    press();
    EXPECT_EQ(tw->time().timeScale, 1.0f);
}

TEST(GameControllerTest, escapePausesAndResumesTheGameOnlyWithAHub) {
    using game::GameState;
    GameTestWorld tw;
    tw->createObject("GameController").addComponent<game::GameController>();
    auto& input = tw->system<engine::InputSystem>();
    auto press = [&] {
        input.pressKey(engine::Key::Escape);
        tw.step();
        input.releaseKey(engine::Key::Escape);
        tw.step();
    };
    // Without a hub, Escape must leave both the flag and the time scale alone.
    press();
    EXPECT_FALSE(GameState::pause);
    EXPECT_EQ(tw->time().timeScale, 1.0f);

    tw->createObject("GameState").addComponent<GameState>();
    press();
    EXPECT_TRUE(GameState::pause);
    EXPECT_EQ(tw->time().timeScale, 0.0f);
    // `pause` is static and outlives this world, so the second press also leaves it false for
    // later tests.
    press();
    EXPECT_FALSE(GameState::pause);
    EXPECT_EQ(tw->time().timeScale, 1.0f);
}

TEST(DestroyObjectTimerTest, removesItsObjectAfterItsTimerFromWhenItStarts) {
    GameTestWorld tw;
    SceneObject& now = tw->createObject("Now");
    now.addComponent<Tovrel::HighSchool::Utils::DestroyObjectTimer>().timer = 0.0f;
    Ref<SceneObject> nowRef(now);
    SceneObject& gift = tw->createObject("Gift");
    gift.addComponent<Tovrel::HighSchool::Utils::DestroyObjectTimer>().timer = 10.0f;
    Ref<SceneObject> giftRef(gift);
    tw.step();
    EXPECT_FALSE(nowRef);
    // One frame has already passed, so this check falls just after 9.9 s, and the 0.2 s that
    // follow carry the gift past its 10 s.
    tw.stepSeconds(9.9f);
    EXPECT_TRUE(giftRef);
    tw.stepSeconds(0.2f);
    EXPECT_FALSE(giftRef);
}

} // namespace
} // namespace veradell::test
