/*
 * Checks how mouse motion and keys turn the camera, and when the pointer is locked. The fixture
 * builds one rig that follows a player. A short text script is then played into the world frame by
 * frame, and the change in the camera's control rotation is compared with an expected pitch and
 * yaw. The pause flag is shared by the whole game rather than owned by a world, so the lock test
 * sets it and puts it back itself.
 */
#include "game/GameTestWorld.h"

#include "engine/input/InputScript.h"
#include "engine/platform/DeviceInfo.h"
#include "game/character/camera/CameraTest.h"
#include "game/character/camera/PlayerCamera.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace veradell::test {
namespace {

using engine::Vec2;
using Tovrel::Camera::CameraTest;

// The keyboard device (through the input state) and a camera rig that
// follows a player, driven by an input script.
class MouseLookTest : public ::testing::Test {
protected:
    // PlayerCamera is set up before CameraTest because the camera takes a reference to it.
    MouseLookTest() {
        tw->createObject("InputController").addComponent<game::InputController>();
        engine::SceneObject& rig = tw->createObject("CameraRig");
        auto& follow = rig.addComponent<game::PlayerCamera>();
        follow.Rig = rig.transform();
        follow.Pivot = tw->createObject("Pivot", &rig.transform()).transform();
        camera = &rig.addComponent<CameraTest>();
        camera->_playerCamera = follow;
        camera->Player = tw->createObject("Player");
        tw.step(3); // the keyboard device attaches and the pointer locks
    }

    // Plays `script` (times from now) for `frames` frames; the (pitch, yaw) change.
    Vec2 turn(const std::string& script, int frames) {
        // Every call builds a new player and counts its time from zero, so a script may start at 0
        // however long the world has run. Input is applied before the step, so that frame already
        // sees it.
        auto parsed = engine::parseInputScript(script);
        EXPECT_TRUE(std::holds_alternative<std::vector<engine::InputAction>>(parsed)) << script;
        engine::InputScriptPlayer player(std::get<std::vector<engine::InputAction>>(parsed));
        const Vec2 before = camera->GetControlRotation();
        for (int frame = 0; frame < frames; ++frame) {
            player.apply(tw.world(), frame * static_cast<double>(tw.dt), nullptr);
            tw.step();
        }
        return camera->GetControlRotation() - before;
    }

    GameTestWorld tw;
    CameraTest* camera = nullptr;
};

// The cases share one camera and its rotation adds up, which is why only changes are compared. A
// move of 40 pixels gives 40 * 0.15 = 6 degrees of yaw, and 20 pixels give 3 of pitch.
TEST_F(MouseLookTest, mouseMotionAndTheArrowKeysTurnTheCameraAndNothingElseDoes) {
    const struct {
        const char* script;
        Vec2 turn; // (pitch, yaw) in degrees after 10 frames
    } cases[] = {
        {"", {0.0f, 0.0f}},
        {"0 mouse move 40 0", {0.0f, 6.0f}}, // 0.15 of full deflection a pixel, once
        {"0 mouse move -40 0", {0.0f, -6.0f}},
        {"0 mouse move 0 20", {-3.0f, 0.0f}}, // up looks up
        {"0 key down Right\n0.1 key up Right", {0.0f, 6.0f}},
        {"0 key down Left\n0.1 key up Left", {0.0f, -6.0f}},
        {"0 key down Down\n0.1 key up Down", {6.0f, 0.0f}},
        {"0 key down W\n0.1 key up W", {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Vec2 change = turn(c.script, 10);
        EXPECT_NEAR(change.x, c.turn.x, 1e-3f);
        EXPECT_NEAR(change.y, c.turn.y, 1e-3f);
    }
}

TEST_F(MouseLookTest, thePointerIsLockedWhilePlayingAndTheFreeMouseTurnsNothing) {
    EXPECT_TRUE(tw->service<engine::DeviceInfo>().cursorLocked());
    // The lock follows the flag only when a frame runs, hence the step after each change.
    game::GameState::pause = true;
    tw.step();
    EXPECT_FALSE(tw->service<engine::DeviceInfo>().cursorLocked());
    EXPECT_EQ(turn("0 mouse move 40 0", 3), Vec2(0.0f, 0.0f));

    game::GameState::pause = false;
    tw.step();
    EXPECT_TRUE(tw->service<engine::DeviceInfo>().cursorLocked());
    // Disabling the camera frees the pointer at once, with no step in between.
    camera->setEnabled(false);
    EXPECT_FALSE(tw->service<engine::DeviceInfo>().cursorLocked());
}

} // namespace
} // namespace veradell::test
