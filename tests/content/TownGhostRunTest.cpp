/*
 * Plays input scripts through a headless run of the town and checks the ghost chapter's intro,
 * hunt, sleep and saved progress at set moments. Each test calls start() to build a runner, steps
 * it with runTo() or runUntil(), and then reads the state through small lookups by object path.
 * Time is counted from the frames of the current runner, so the moments in a test belong to the
 * latest start(). The data folder outlives a runner, and that is how a second start() in the same
 * test meets the progress of the first. References taken from the lookups belong to the current
 * world and must not be kept across a start().
 */
#include "app/headless/HeadlessRunner.h"
#include "engine/platform/TempFolder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/kits/SkySystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/events/Bed.h"
#include "game/ghost/EventGhost.h"
#include "game/input/CharacterControllerUser.h"
#include "game/interaction/DoorSystem.h"
#include "game/interaction/Weapon.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCcontroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {
namespace {

namespace fs = std::filesystem;

// The intro switches this object off and on again, so the tests check it both for being active and
// for being able to walk.
constexpr const char* kPlayer = "/Creator/Girls/Girls 1";

// The scripted runs under tests/content/ghost-runs, played on the town in
// play with a data folder that lasts across the runs of one test.
class TownGhostRunTest : public ::testing::Test {
protected:
    TownGhostRunTest() : data("ghost-runs") {}

    // Replaces the current run with a fresh one that plays the given script. The data folder is
    // the same each time, so preferences written by an earlier run of the test are there to be
    // read.
    void start(const std::string& script) {
        // The old runner goes first. Assigning the new one alone would build the second world
        // while the first still exists, and the game state is reached through one static
        // Instance().
        runner.reset();
        app::Options options;
        options.scene = "VeradellDia";
        options.play = true;
        options.dataDir = data.path();
        // The scripts lie beside the assets folder, not in it: with assets in /x/assets,
        // "intro.txt" is read from /x/tests/content/ghost-runs/intro.txt.
        options.inputFile = fs::path(VERADELL_ASSETS_DIR).parent_path() / "tests/content/ghost-runs" / script;
        engine::WorldSettings settings = app::worldSettings(options);
        settings.echoLog = false;
        // The checks on world().log() further down read what is captured here, while echoLog keeps
        // the same text off the console.
        settings.captureLog = true;
        runner = std::make_unique<app::HeadlessRunner>(options, settings, app::gameContent());
    }

    // Simulated time at 60 frames a second, independent of the wall clock: 294 frames give 4.9 s.
    // A check 0.1 s before or after an event is therefore six frames away from it.
    double seconds() const { return static_cast<double>(runner->framesRun()) / 60.0; }
    // The time is a moment counted from start(), not a duration. A moment already past runs no
    // frame.
    void runTo(double time) {
        while (seconds() < time) runner->step();
    }
    // Runs until `reached` holds and returns that time; fails after `limit`.
    template <class F>
    double runUntil(F reached, double limit) {
        while (!reached() && seconds() < limit) runner->step();
        // The limit is also a moment counted from start(). A miss is recorded but does not stop
        // the test, and the time returned is then the one at which the waiting ended.
        EXPECT_TRUE(reached()) << "not reached by " << limit << " s";
        return seconds();
    }

    engine::World& world() { return runner->world(); }
    // A missing path throws with the path in its message, so the test fails with the name of the
    // object instead of a null dereference. Inactive objects have to be found as well, since the
    // tests ask for them in order to see that they are off.
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* object = world().findPath(path);
        if (!object) throw std::runtime_error("nothing at " + path);
        return *object;
    }
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    game::EventGhost& ghost() { return *at("/EventGhost").getComponent<game::EventGhost>(); }
    engine::SkySystem& sky() { return *engine::SkySystem::find(world()); }
    game::GameState& hub() { return *game::GameState::Instance(); }
    bool canWalk() { return at(kPlayer).getComponent<game::CharacterControllerUser>()->enabled(); }
    // Takes an index from 0 while the objects count from 1: index 0 compares /GhostItem1 with
    // /GhostItemPlace1. The item must be visible as well as in place, so an inactive one lying at
    // the right spot does not count.
    bool itemOnOffering(int i) {
        const engine::Vec3 item = at("/GhostItem" + std::to_string(i + 1)).transform().position();
        const engine::Vec3 place = at("/GhostItemPlace" + std::to_string(i + 1)).transform().position();
        return active("/GhostItem" + std::to_string(i + 1)) && engine::Vec3::distance(item, place) < 0.01f;
    }

    TempFolder data;
    // Declared after the data folder, so it is destroyed before it and the world is gone when the
    // folder object ends.
    std::unique_ptr<app::HeadlessRunner> runner;
};

TEST_F(TownGhostRunTest, theStartTriggerMakesNightAtOnceThenTheIntroPlaysAndGivesControlBack) {
    start("intro.txt");
    // The script has to walk into the trigger first, so the moment is measured rather than
    // assumed, and the later times are offsets from it.
    const double begun = runUntil([&] { return ghost().isOnEvent; }, 3.0);
    EXPECT_EQ(sky().hour(), 0);
    EXPECT_FALSE(sky().timeProgress);
    EXPECT_TRUE(ghost().isNight && ghost().isGhostEvent);
    EXPECT_EQ(engine::Prefs::getInt("GhostCurrentEvent"), 1);
    EXPECT_FALSE(active(kPlayer));
    EXPECT_TRUE(active("/GhostCutSceneCamera"));
    EXPECT_FALSE(at("/CasaAbandonada/CasaAbandonadaDoor").getComponent<game::DoorSystem>()->enabled());
    EXPECT_TRUE(active("/GhostBlood") && active("/GhostParticles"));
    EXPECT_TRUE(hub().playerisOnEvent);

    // The ghost is due five seconds after the trigger. Looking at 4.9 and 5.1 pins that down from
    // both sides; a single late check would also accept a ghost that came too early.
    runTo(begun + 4.9);
    EXPECT_FALSE(active("/Ghost"));
    runTo(begun + 5.1);
    EXPECT_TRUE(active("/Ghost"));
    runTo(begun + 10.9);
    EXPECT_FALSE(active("/CanvasGhostTitle/PanelText"));
    runTo(begun + 11.1);
    // The texts are read only from a visible panel, so the test stops here if the title has not
    // come up at eleven seconds.
    ASSERT_TRUE(active("/CanvasGhostTitle/PanelText"));
    EXPECT_EQ(at("/CanvasGhostTitle/PanelText/Chapter").getComponent<engine::Text>()->text, "Chapter  1");
    EXPECT_EQ(at("/CanvasGhostTitle/PanelText/Title").getComponent<engine::Text>()->text, "The Girl of the Well");
    // Sixteen seconds is the length of the whole intro: the player is still switched off just
    // before and back in control just after.
    runTo(begun + 15.9);
    EXPECT_FALSE(active(kPlayer));
    runTo(begun + 16.1);
    EXPECT_TRUE(active(kPlayer));
    EXPECT_TRUE(canWalk());
    EXPECT_FALSE(ghost().isOnEvent);
    EXPECT_FALSE(hub().playerisOnEvent);
    EXPECT_FALSE(active("/GhostCutSceneCamera"));
    EXPECT_TRUE(active("/CameraRig"));
    EXPECT_FALSE(active("/Ghost") || active("/GhostBlood") || active("/GhostParticles"));
    EXPECT_TRUE(at("/CasaAbandonada/CasaAbandonadaDoor").getComponent<game::DoorSystem>()->enabled());
    EXPECT_TRUE(engine::Controllers::touchControlsEnabled());
    // The night stays: only sleeping ends it.
    EXPECT_EQ(sky().hour(), 0);
}

TEST_F(TownGhostRunTest, theNoteHuntEndsTheChapterAndAFinishedChapterStaysFinished) {
    start("chapter.txt");
    runTo(30.0);
    EXPECT_EQ(engine::Prefs::getInt("GhostChapter"), 1);
    EXPECT_EQ(engine::Prefs::getInt("GhostEvent1"), 3);
    EXPECT_EQ(engine::Prefs::getInt("GhostCurrentEvent"), 0);
    EXPECT_TRUE(active("/CanvasGhostTitle/PanelProxiamente"));
    EXPECT_FALSE(active("/CanvasGhost"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(itemOnOffering(i)) << i;
    EXPECT_TRUE(sky().timeProgress);
    EXPECT_TRUE(ghost().isNight);
    // The keyboard in use hides the touch controls again each frame: they are read at the click.
    app::clickPath(world(), "/CanvasGhostTitle/PanelProxiamente/Button Ok");
    EXPECT_TRUE(engine::Controllers::touchControlsEnabled());
    EXPECT_FALSE(active("/CanvasGhostTitle/PanelProxiamente"));

    // The second run reads the first one's data folder. The finished chapter must leave the items
    // on their places yet start no new night, which is why the hour is checked to differ from 0.
    start("start-again.txt");
    runTo(3.0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(itemOnOffering(i)) << i;
    EXPECT_FALSE(ghost().isNight);
    EXPECT_FALSE(ghost().isOnEvent);
    EXPECT_NE(sky().hour(), 0);
}

TEST_F(TownGhostRunTest, aLaterRunKeepsTheItemsTakenAndTakesUpTheHuntWithoutTheIntro) {
    start("two-items.txt");
    runTo(27.0);
    // Two items taken is the premise of the second run; without it the checks below would say
    // nothing about resuming.
    ASSERT_EQ(engine::Prefs::getInt("GhostEvent1"), 2);

    start("start-again.txt");
    // At one second the saved items are already laid out but the night has not begun. By 2.5 s it
    // has, with the player free and the cutscene camera off, so the hunt resumes without the
    // intro.
    runTo(1.0);
    EXPECT_TRUE(itemOnOffering(0) && itemOnOffering(1));
    EXPECT_FALSE(active("/GhostItem3"));
    EXPECT_FALSE(ghost().isNight);
    runTo(2.5);
    EXPECT_TRUE(ghost().isNight);
    EXPECT_EQ(sky().hour(), 0);
    EXPECT_FALSE(ghost().isOnEvent);
    EXPECT_FALSE(hub().playerisOnEvent);
    EXPECT_TRUE(active(kPlayer) && canWalk());
    EXPECT_FALSE(active("/GhostCutSceneCamera"));
    EXPECT_TRUE(active("/GhostNote3") && active("/GhostItem3"));
    EXPECT_TRUE(active("/CanvasGhost/PanelLateralNotas"));
    // Three notes are listed although two items are taken: the entry for the item still to be
    // found belongs to the list.
    for (const char* entry : {"Note1", "Note2", "Note3"})
        EXPECT_TRUE(active(std::string("/CanvasGhost/PanelLateralNotas/") + entry)) << entry;
    EXPECT_FALSE(world().log().contains("Inicia"));
}

TEST_F(TownGhostRunTest, sleepingInTheGhostNightBringsSixOClockFiveSecondsLaterAndTheAmbienceBack) {
    start("sleep.txt");
    game::Bed& bed = *at("/Mattress").getComponent<game::Bed>();
    runTo(2.0);
    // One of the town's people knocked down by a swung bat stands up when the night ends.
    ASSERT_TRUE(bed.NPCManager && !bed.NPCManager->npcs.empty());
    game::NPCcontroller& fallen = *bed.NPCManager->npcs[0]->getComponent<game::NPCcontroller>();
    engine::SceneObject& bat = world().createObject("Bat");
    bat.setTag("WeaponHand");
    bat.addComponent<game::Weapon>().isAttacking = true;
    bat.transform().setPosition(fallen.transform().position() + engine::Vec3{0.5f, 1.0f, 0.0f});
    // The hit is delivered by calling the handler directly, so it does not depend on the physics
    // step finding an overlap.
    fallen.onTriggerEnter(bat.addComponent<engine::SphereCollider>());
    ASSERT_FALSE(fallen.isLive);
    // The bat has done its work and is removed, so it cannot touch anybody during the rest of the
    // run.
    world().destroy(bat);

    const double lay = runUntil([&] { return bed.isSleep; }, 20.0);
    // Held by reference so that the same source can be read again after the night: muted on lying
    // down, back at 0.35 after waking.
    const engine::AudioSource& ambience = *hub().asMain;
    EXPECT_FLOAT_EQ(ambience.volume, 0.0f);
    runTo(lay + 4.9);
    EXPECT_EQ(sky().hour(), 0);
    EXPECT_FALSE(active("/CanvasEyes/PanelEyes") || active("/AudioSleep"));
    runTo(lay + 5.1);
    EXPECT_EQ(sky().hour(), 6);
    EXPECT_EQ(sky().minute(), 0);
    EXPECT_TRUE(sky().timeProgress);
    EXPECT_FALSE(ghost().isNight || ghost().isGhostEvent);
    EXPECT_FLOAT_EQ(ambience.volume, 0.35f);
    EXPECT_TRUE(ambience.isPlaying());
    EXPECT_TRUE(active("/CanvasEyes/PanelEyes") && active("/AudioSleep"));
    EXPECT_TRUE(fallen.isLive);
    // The sleep sound object comes on at five seconds and goes off at ten, so it lasts five
    // seconds itself.
    runTo(lay + 9.9);
    EXPECT_TRUE(active("/AudioSleep"));
    runTo(lay + 10.1);
    EXPECT_FALSE(active("/AudioSleep"));
    EXPECT_TRUE(bed.isSleep);
}

TEST_F(TownGhostRunTest, takingTheThirdItemWithANoteOpenLeavesThePlayerAbleToWalk) {
    start("third-item-note-open.txt");
    runTo(29.2);
    ASSERT_TRUE(active("/CanvasGhost/PanelNotaS"));
    // The chapter is finished within this second, while the note seen at 29.2 s was still open.
    // Closing the canvas must also give back the control that an open note takes away.
    runTo(30.2);
    EXPECT_EQ(engine::Prefs::getInt("GhostChapter"), 1);
    EXPECT_FALSE(active("/CanvasGhost") && active("/CanvasGhost/PanelNotaS"));
    EXPECT_TRUE(canWalk());
    // A copy of the position, so the distance below measures what the player covers between 30.2 s
    // and 32 s. An enabled controller alone would not prove that the player really moves.
    const engine::Vec3 before = at(kPlayer).transform().position();
    runTo(32.0);
    EXPECT_GT(engine::Vec3::distance(at(kPlayer).transform().position(), before), 1.0f);
    EXPECT_FALSE(world().log().contains("MissingReference"));
}

} // namespace
} // namespace veradell::test
