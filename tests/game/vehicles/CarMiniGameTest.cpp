/*
 * Runs the car mini-game from race to finish panel, restart and menu, and checks its clock text
 * and trophy limits on their own. The fixture wires a root object with car, panels and finish
 * line, then steps the world so the game works on complete references. Tests steer it by writing
 * the static timer, raising the finish flag, tapping R or calling the button actions, and read the
 * outcome from texts and active flags. The timer belongs to the class and not to one game object,
 * so tests that need a certain time set it themselves.
 */
#include "game/vehicles/CarMiniGame.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/CarController.h"
#include "engine/kits/CarUserControl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/vehicles/ColissionAuto.h"
#include "game/vehicles/FinishLine.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace veradell::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Seconds are cut off and not rounded, so 59.99 still reads 0:59 and a text of 0:60 cannot appear.
// 187 s is 3 * 60 + 7 and needs the leading zero of 3:07, while a negative time is shown as 0:00.
TEST(CarMiniGameTimeTest, theClockShowsWholeMinutesAndTwoDigitSeconds) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{0.0f, "0:00"},   {9.6f, "0:09"},    {59.4f, "0:59"},  {59.5f, "0:59"},
                 {59.99f, "0:59"}, {60.0f, "1:00"},   {119.9f, "1:59"}, {120.3f, "2:00"},
                 {187.0f, "3:07"}, {600.0f, "10:00"}, {-1.0f, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(game::CarMiniGame::TimeText(c.seconds), c.shown) << c.seconds;
}

// Judged on the whole time: 3:10 is slower than 2:30 and earns the last trophy.
TEST(CarMiniGameTimeTest, trophiesFollowTheWholeTimeAtTheirLimits) {
    // TrophyFor is called on a game that is in no world, so it must work without start or
    // references. Index 0 is the best trophy. Fractions are dropped before the limits apply:
    // 120.99 counts as 120 and still earns trophy 0, 121 earns trophy 1, and from 151 on it is
    // trophy 2.
    game::CarMiniGame game;
    const struct {
        float seconds;
        int trophy;
    } cases[] = {{30.0f, 0},  {119.4f, 0}, {120.0f, 0}, {120.99f, 0}, {121.0f, 1}, {150.0f, 1},
                 {150.9f, 1}, {151.0f, 2}, {165.0f, 2}, {190.0f, 2},  {225.0f, 2}};
    for (const auto& c : cases) EXPECT_EQ(game.TrophyFor(c.seconds), c.trophy) << c.seconds;
}

// The mini-game's root with its car on a floor, clock, panels, trophies and finish line.
class CarMiniGameTest : public ::testing::Test {
protected:
    CarMiniGameTest() {
        SceneObject& ground = tw->createObject("Ground");
        // A 1 m thick slab centred at -0.5 has its top at y = 0, so the 1 m tall car box centred
        // at 0.5 rests exactly on it.
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<engine::BoxCollider>().size = {60.0f, 1.0f, 60.0f};

        SceneObject& root = tw->createObject("MiniGameCarOb");
        game = &root.addComponent<game::CarMiniGame>();
        car = &tw->createObject("Auto", &root.transform());
        car->setTag("Auto");
        car->transform().setPosition({0.0f, 0.5f, 0.0f});
        car->addComponent<engine::BoxCollider>().size = {1.6f, 1.0f, 3.6f};
        car->addComponent<engine::RigidBody>().mass = 1000.0f;
        car->addComponent<engine::CarController>();
        car->addComponent<engine::CarUserControl>();
        game->car = *car;
        SceneObject& time = tw->createObject("PanelTime", &root.transform());
        game->panelTime = time;
        game->timerText = tw->createObject("Clock", &time.transform()).addComponent<engine::Text>();
        SceneObject& finish = tw->createObject("PanelFinish", &root.transform());
        // The panel and its trophies begin hidden, so one that is active later was switched on by
        // the game.
        finish.setActive(false);
        game->panelFinish = finish;
        // BestTime refers to the object and not to its Text, which is why bestTime() looks the
        // component up.
        game->BestTime = tw->createObject("BestTime", &finish.transform());
        game->BestTime->addComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& trophy = tw->createObject("Trophy" + std::to_string(i), &finish.transform());
            trophy.setActive(false);
            game->Trophies[static_cast<std::size_t>(i)] = trophy;
        }
        game->finishLine = tw->createObject("Finish", &root.transform()).addComponent<game::FinishLine>();
        // The references have to be set before these steps, because the components first run here.
        tw.step(2);
    }

    // Stages a finish at a chosen time. Should the frame still add its 0.02 s, the whole second
    // does not change: 190.2 becomes 190.22 and stays 3:10.
    void finishAt(float seconds) {
        game::CarMiniGame::timer = seconds;
        game->finishLine->isFinish = true;
        tw.step();
    }

    // Press and release each get a frame of their own, so the game can see the key go down and
    // come up again.
    void tapR() {
        tw->system<engine::InputSystem>().pressKey(engine::Key::R);
        tw.step();
        tw->system<engine::InputSystem>().releaseKey(engine::Key::R);
        tw.step();
    }

    std::string clock() const { return game->timerText->text; }
    std::string bestTime() const { return game->BestTime->getComponent<engine::Text>()->text; }
    bool shown(int trophy) const { return game->Trophies[static_cast<std::size_t>(trophy)]->activeSelf(); }

    TestWorld tw{0.02f};
    game::CarMiniGame* game = nullptr;
    SceneObject* car = nullptr;
};

TEST_F(CarMiniGameTest, theRunningClockTurnsToTheNextMinuteAtSixtySeconds) {
    // The timer is set one frame short, so the step brings it to the value under test, here 59.5.
    game::CarMiniGame::timer = 59.5f - 0.02f;
    tw.step();
    EXPECT_EQ(clock(), "0:59");
    game::CarMiniGame::timer = 59.99f - 0.02f;
    tw.step();
    EXPECT_EQ(clock(), "0:59");
    // One more frame takes 59.99 to 60.01, which turns the minute.
    tw.step();
    EXPECT_EQ(clock(), "1:00");
}

TEST_F(CarMiniGameTest, theFinishParksTheCarAndShowsTheTimeWithOnlyTheTrophyItEarned) {
    finishAt(190.2f);
    EXPECT_EQ(bestTime(), "3:10");
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(car->activeSelf());
    EXPECT_FALSE(game->panelTime->activeSelf());
    EXPECT_TRUE(game->panelFinish->activeSelf());

    tapR(); // the finish panel waits for its buttons
    EXPECT_TRUE(game->panelFinish->activeSelf());
    EXPECT_FALSE(car->activeSelf());

    // Racing again on the same game shows that a finish clears the previous result: 75 s earns
    // trophy 0, and trophy 2 from the first race must be hidden again.
    game->RestartMinigameAction(); // the panel's restart button
    tw.step();
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(car->getComponent<engine::CarUserControl>()->enabled());
    EXPECT_TRUE(game->panelTime->activeSelf());
    finishAt(75.0f);
    EXPECT_EQ(bestTime(), "1:15");
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(2));
}

TEST_F(CarMiniGameTest, rWhileRacingPutsTheCarBackAtTheStartWithTheClockAtZero) {
    // The floor ends at z = 30. Rolling from z = 20 at 8 m/s for one second, the car gets to about
    // 28 at most and is still on it when R is tapped.
    car->getComponent<engine::RigidBody>()->setPosition({5.0f, 0.5f, 20.0f});
    car->getComponent<engine::RigidBody>()->setVelocity({0.0f, 0.0f, 8.0f});
    tw.stepSeconds(1.0f);
    tapR();
    EXPECT_LT(Vec3::distance(car->transform().position(), {0.0f, 0.5f, 0.0f}), 0.2f);
    EXPECT_LT(car->getComponent<engine::RigidBody>()->velocity().length(), 0.5f);
    // After the reset, the two frames of tapR can add at most 0.04 s.
    EXPECT_LT(game::CarMiniGame::timer, 0.1f);
}

TEST_F(CarMiniGameTest, backToMenuShowsTheMenuAndHidesTheMiniGame) {
    SceneObject& menu = tw->createObject("Menu");
    menu.setActive(false);
    game->menu = menu;
    // Lets the clock run first, so the zero below comes from BacktoMenu. The check is exact, so
    // the step after it must not advance the timer either.
    tw.stepSeconds(2.0f);
    game->BacktoMenu();
    tw.step();
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_FALSE(game->object().activeSelf());
    EXPECT_EQ(game::CarMiniGame::timer, 0.0f);
}

// A plain object named "Auto" is destroyed on the kill collider; the
// mini-game's own car, also "Auto", goes back to the start and restart still
// finds it.
TEST_F(CarMiniGameTest, theKillColliderDestroysAPlainAutoButSendsTheDrivenCarBack) {
    SceneObject& kill = tw->createObject("Kill");
    kill.transform().setPosition({0.0f, 0.5f, 10.0f});
    // The collider spans z = 9.5 to 10.5. The car's front starts at 6 + 1.8 = 7.8 and covers the
    // 1.7 m gap at 6 m/s in about 0.3 s, well inside the 1.5 s simulated.
    kill.addComponent<engine::BoxCollider>().size = {8.0f, 1.0f, 1.0f};
    kill.addComponent<game::ColissionAuto>().script = *game;

    SceneObject& crate = tw->createObject("Auto");
    crate.transform().setPosition({3.0f, 1.4f, 10.0f});
    crate.addComponent<engine::BoxCollider>();
    crate.addComponent<engine::RigidBody>();
    // The Ref turns false once its object is destroyed, so it can be tested afterwards where the
    // plain reference could not.
    engine::Ref<SceneObject> crateRef = crate;

    car->getComponent<engine::RigidBody>()->setPosition({0.0f, 0.5f, 6.0f});
    car->getComponent<engine::RigidBody>()->setVelocity({0.0f, 0.0f, 6.0f});
    tw.stepSeconds(1.5f);
    EXPECT_FALSE(crateRef);
    ASSERT_TRUE(game->car);
    // The car was placed at z = 6, so a position below 3 means it was sent back and did not just
    // stop at the collider.
    EXPECT_LT(car->transform().position().z, 3.0f);
    game->BacktoMenu();
    tw.step();
    EXPECT_TRUE(game->car);
}

} // namespace
} // namespace veradell::test
