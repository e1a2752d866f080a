/*
 * Drives the town's parked car and its time trial with simulated keys, and checks that the player,
 * cameras and interface change over on getting in and come back on getting out. driveOff and
 * expectOnFootBesideTheCar hold the two halves shared by the tests, and each way out, F, Escape or
 * the use button, is tried between them or after getting in. The time trial is run to its finish
 * panel, and its car is also thrown at the barrier past the finish.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"

#include "content/Content.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/CarController.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/input/CharacterControllerUser.h"
#include "game/vehicles/CarMiniGame.h"
#include "game/vehicles/EnterExitSingle.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace veradell::test {
namespace {

using engine::Key;
using engine::SceneObject;
using engine::Vec3;

// The town started in play, with its parked car, its time-trial and the player at hand.
class TownCarTest : public ::testing::Test {
protected:
    TownCarTest() : data("town-car"), tw(GameTestWorld::settingsWith(data.path())) {
        content::registerScenes(tw.world());
        content::startInPlay(tw.world());
        tw->scenes().load("VeradellDia");
        tw.step(10);
        player = game::GameState::Instance()->CurrentPlayer.get();
        car = tw->findPath("/TownCar");
        enterExit = tw->findPath("/TownCar/EnterZone")->getComponent<EnterExit::EnterExitSingle>();
    }

    void standAt(Vec3 feet) {
        player->getComponent<engine::CharacterCapsule>()->teleport(feet);
        tw.step(3);
    }

    void press(Key key) { tw->system<engine::InputSystem>().pressKey(key); }
    void release(Key key) { tw->system<engine::InputSystem>().releaseKey(key); }
    // Two frames pass, one with the key down and one with it up, so a following tap is seen as a
    // new press.
    void tap(Key key) {
        press(key);
        tw.step();
        release(key);
        tw.step();
    }
    void hold(Key key, float seconds) {
        press(key);
        tw.stepSeconds(seconds);
        release(key);
        tw.step();
    }

    // Gets in beside the driver's door and drives east for three seconds.
    void driveOff() {
        standAt({26.0f, 0.05f, -12.5f});
        tap(Key::F);
        // The player is hidden at once, but isinvehicle is checked after another 0.6 s because
        // getting in takes a moment. A failed ASSERT leaves this helper and not the test that
        // called it.
        ASSERT_FALSE(player->activeSelf());
        tw.stepSeconds(0.6f);
        ASSERT_TRUE(enterExit->isinvehicle);
        const Vec3 parked = car->transform().position();
        hold(Key::W, 3.0f);
        EXPECT_GT(Vec3::distance(car->transform().position(), parked), 10.0f);
        press(Key::S); // brakes to a stop
        const auto& controller = *car->getComponent<engine::CarController>();
        int frames = 0;
        // The brake is let go once the speed is down to 0.3. If the car never slows, the loop ends
        // at 180 frames and the check below, which allows less than 150 (2.5 s), fails.
        for (; frames < 180 && controller.forwardSpeed() > 0.3f; ++frames) tw.step();
        release(Key::S);
        tw.step();
        EXPECT_LT(frames, 150);
    }

    // A missing object is reported as a failure of its own and then counts as inactive, so a wrong
    // path cannot slip through an EXPECT_FALSE.
    bool active(const char* path) {
        SceneObject* object = tw->findPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->activeInHierarchy();
    }

    // Out beside the car, with the third-person camera, the interface and the driver back.
    void expectOnFootBesideTheCar() {
        EXPECT_FALSE(enterExit->isinvehicle);
        EXPECT_TRUE(player->activeSelf());
        EXPECT_LT(Vec3::distance(player->transform().position(), car->transform().position()), 3.5f);
        EXPECT_TRUE(active("/CameraRig"));
        EXPECT_TRUE(active("/CanvasMenu/PanelInGame"));
        EXPECT_FALSE(active("/CanvasCar/UIMobil"));
        EXPECT_FALSE(tw->findPath("/TownCar/CarCamera")->activeSelf());
        EXPECT_TRUE(player->getComponent<game::CharacterControllerUser>()->enabled());
        // An enabled controller alone proves little, so the player also has to walk: more than a
        // metre in one second of W.
        const Vec3 before = player->transform().position();
        hold(Key::W, 1.0f);
        EXPECT_GT(Vec3::distance(player->transform().position(), before), 1.0f);
    }

    TempFolder data;
    GameTestWorld tw;
    SceneObject* player = nullptr;
    SceneObject* car = nullptr;
    EnterExit::EnterExitSingle* enterExit = nullptr;
};

TEST_F(TownCarTest, thePlayerGetsInDrivesAndGetsOutWithF) {
    driveOff();
    EXPECT_FALSE(active("/CameraRig"));
    EXPECT_FALSE(active("/CanvasMenu/PanelInGame"));
    EXPECT_TRUE(active("/CanvasCar/UIMobil"));
    tap(Key::F);
    tw.step(2);
    expectOnFootBesideTheCar();
}

// Escape also opens the pause, over an interface that is all back once it closes.
TEST_F(TownCarTest, escapeGetsThePlayerOutWithTheCameraAndInterfaceBack) {
    driveOff();
    // This one press does two things: the player is out of the car and the game is paused.
    tap(Key::Escape);
    EXPECT_FALSE(enterExit->isinvehicle);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(active("/CameraRig"));
    EXPECT_TRUE(game::GameState::pause);
    tap(Key::Escape);
    EXPECT_FALSE(game::GameState::pause);
    // Checked after the pause has closed, since the helper makes the player walk.
    expectOnFootBesideTheCar();
}

// Without F (a pad, the touch controls) the use button gets in and out; Q is the keyboard's.
TEST_F(TownCarTest, theUseButtonGetsInAndOut) {
    standAt({26.0f, 0.05f, -12.5f});
    tap(Key::Q);
    tw.step();
    EXPECT_FALSE(player->activeSelf());
    tw.stepSeconds(0.6f);
    ASSERT_TRUE(enterExit->isinvehicle);
    tap(Key::Q);
    tw.step(2);
    expectOnFootBesideTheCar();
}

TEST_F(TownCarTest, aTimeTrialRunShowsItsTimeAsMinutesAndSecondsAndTheTrophyItEarned) {
    standAt({-48.0f, 0.05f, -36.0f});
    tap(Key::F);
    ASSERT_TRUE(active("/MiniGameCarOb"));
    EXPECT_FALSE(player->activeSelf());
    press(Key::W);
    // Holds the accelerator until the finish panel shows, for at most 1200 frames, which is 20 s
    // of game time.
    for (int frame = 0; frame < 1200 && !active("/MiniGameCarOb/CanvasMiniGame/PanelFinish"); ++frame) tw.step();
    release(Key::W);
    ASSERT_TRUE(active("/MiniGameCarOb/CanvasMiniGame/PanelFinish"));

    const std::string shown =
        tw->findPath("/MiniGameCarOb/CanvasMiniGame/PanelFinish/BestTime")->getComponent<engine::Text>()->text;
    std::smatch parts;
    // One or more digits for the minutes and exactly two for the seconds: "1:05" matches and gives
    // 1 * 60 + 5 = 65 seconds, while "1:5" fails.
    ASSERT_TRUE(std::regex_match(shown, parts, std::regex("(\\d+):(\\d\\d)"))) << shown;
    const int seconds = std::stoi(parts[1]) * 60 + std::stoi(parts[2]);
    const auto& game = *tw->findPath("/MiniGameCarOb")->getComponent<game::CarMiniGame>();
    // Worked out from the whole seconds on the panel, so the trophy has to agree with the time the
    // player reads.
    const int earned = game.TrophyFor(static_cast<float>(seconds));
    // One trophy at most may be on: the one whose index was earned. An index outside 0 to 2 would
    // require all three to be off.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(game.Trophies[static_cast<std::size_t>(i)]->activeSelf(), i == earned) << shown;

    tw->findPath("/MiniGameCarOb/CanvasMiniGame/PanelFinish/Button Back")->getComponent<engine::Button>()->click();
    tw.step(2);
    EXPECT_FALSE(active("/MiniGameCarOb"));
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(active("/CameraRig"));
}

// The barrier past the finish is a kill collider for things named "Auto":
// the time-trial's own car, named so, goes back to the start and races on.
TEST_F(TownCarTest, theTimeTrialCarHittingTheBarrierIsSentBackNotDestroyed) {
    standAt({-48.0f, 0.05f, -36.0f});
    tap(Key::F);
    SceneObject* trialCar = tw->findPath("/MiniGameCarOb/Auto");
    ASSERT_NE(trialCar, nullptr);
    // Turns false if the object is destroyed, so it is tested before the plain pointer is used
    // again.
    const engine::Ref<SceneObject> kept(*trialCar);
    auto* body = trialCar->getComponent<engine::RigidBody>();
    body->setPosition({46.0f, 0.45f, -45.0f});
    // At 8 m/s the car covers at most about 12 m in the 1.5 s below if nothing pushes it, so
    // ending up west of x = -40 from x = 46 can only come from being sent back.
    body->setVelocity({8.0f, 0.0f, 0.0f});
    tw.stepSeconds(1.5f);
    ASSERT_TRUE(kept);
    EXPECT_LT(trialCar->transform().position().x, -40.0f);
    EXPECT_TRUE(trialCar->activeSelf());
    // The car must still answer the accelerator after being put back.
    hold(Key::W, 2.0f);
    EXPECT_GT(trialCar->transform().position().x, -45.0f);
}

} // namespace
} // namespace veradell::test
