/*
 * Checks the path from a pressed key to the values gameplay reads. A held key moves a smoothed
 * stick or button on the virtual device, the controller system picks the active device, and the
 * input state copies that device into axes and one-frame action flags, which the static player
 * input queries then read. The fixture keeps one world with one input state, and each test changes
 * keys or devices and then steps the world, because the axes and flags are refreshed during a
 * step. Two tests need no world: they check the smoothing formula and the control names directly.
 */
#include "game/GameTestWorld.h"

#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"
#include "game/input/PlayerInput.h"
#include "game/input/VirtualControllerGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::ControlId;
using engine::Key;
using game::InputController;
using game::PlayerInput;
using game::VirtualControllerGame;

// A world with the input state on its own object, its keyboard device attached.
class InputStateTest : public ::testing::Test {
protected:
    InputStateTest()
        : keys(tw->system<engine::InputSystem>()), controllers(tw->system<engine::ControllerSystem>()),
          state(tw->createObject("InputController").addComponent<InputController>()) {
        // The step lets the new component start, so its virtual device exists and is attached
        // before a test body reads it.
        tw.step();
    }

    void hold(Key key) { keys.pressKey(key); }
    void release(Key key) { keys.releaseKey(key); }

    // Must stay the first member: the references below are bound from it, and members are
    // initialised in declaration order.
    GameTestWorld tw;
    engine::InputSystem& keys;
    engine::ControllerSystem& controllers;
    InputController& state;
};

TEST(VirtualControllerGameTest, smoothingMovesPartWayAndSnapsAtFullSensitivity) {
    struct Case {
        float last, now, dt, sensitivity, expected;
    };
    const std::vector<Case> cases{
        {0.0f, 1.0f, 1.0f / 60.0f, 0.4f, 0.4f / 60.0f * 100.0f}, // two thirds of the way
        {0.5f, -1.0f, 1.0f / 60.0f, 0.4f, 0.5f - 1.5f * (0.4f / 60.0f * 100.0f)},
        {0.2f, 1.0f, 0.1f, 0.4f, 1.0f},         // the fraction stops at 1
        {0.0f, 1.0f, 1.0f / 60.0f, 1.0f, 1.0f}, // full sensitivity takes the key at once
        {0.0f, 1.0f, 1.0f / 60.0f, 3.0f, 1.0f}, // clamped down to 1
        {0.0f, 1.0f, 1.0f, 0.0f, 0.1f},         // clamped up to 0.001
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VirtualControllerGame::smoothing(c.last, c.now, c.dt, c.sensitivity), c.expected, 1e-5f)
            << c.last << " -> " << c.now << " dt " << c.dt << " s " << c.sensitivity;
}

TEST(VirtualControllerGameTest, namesItsControlsInOrder) {
    VirtualControllerGame device;
    EXPECT_EQ(device.name(), "Virtual Controller");
    // The whole list is compared, so order, count and spelling all matter. Both directions of a
    // stick axis map to the same control id.
    const std::vector<std::pair<std::string, ControlId>> expected{
        {"Left Stick Left", ControlId::LeftStickX},
        {"Left Stick Right", ControlId::LeftStickX},
        {"Left Stick Up", ControlId::LeftStickY},
        {"Left Stick Down", ControlId::LeftStickY},
        {"Right Stick Left", ControlId::RightStickX},
        {"Right Stick Right", ControlId::RightStickX},
        {"Right Stick Up", ControlId::RightStickY},
        {"Right Stick Down", ControlId::RightStickY},
        {"A", ControlId::Action1},
        {"B", ControlId::Action2},
        {"X", ControlId::Action3},
        {"Y", ControlId::Action4},
        {"Left Bumper", ControlId::LeftBumper},
        {"Right Trigger", ControlId::RightTrigger},
        {"Pausa", ControlId::Start},
    };
    EXPECT_EQ(device.namedControls(), expected);
}

TEST_F(InputStateTest, enablingAgainKeepsOneKeyboardDeviceAndDisablingDetachesIt) {
    ASSERT_EQ(controllers.devices().size(), 1u);
    VirtualControllerGame* device = state.virtualDevice;
    EXPECT_EQ(controllers.devices().front(), device);

    // Disabling detaches within the call, while enabling is given a step before the device is
    // looked for. The same pointer is expected back each round, so the device object has to
    // outlive its detachment.
    for (int round = 0; round < 3; ++round) {
        state.setEnabled(false);
        EXPECT_TRUE(controllers.devices().empty());
        EXPECT_FALSE(device->isAttached());
        state.setEnabled(true);
        tw.step();
        ASSERT_EQ(controllers.devices().size(), 1u);
        EXPECT_EQ(controllers.devices().front(), device);
    }

    // Disabled before the library's set-up ran: nothing is attached later.
    state.setEnabled(false);
    state.setEnabled(true);
    state.setEnabled(false);
    // Gives a set-up left over from the brief enabling the chance to run, which would show as an
    // attached device.
    tw.step(2);
    EXPECT_TRUE(controllers.devices().empty());
}

// The first instance wins: the later one removes its whole object, and the shared instance and the
// single attached device stay as they were.
TEST_F(InputStateTest, aSecondInputStateDestroysItsOwnObjectAndBringsNoDevice) {
    engine::SceneObject& second = tw->createObject("Second");
    second.addComponent<InputController>();
    tw.step();
    EXPECT_EQ(tw->find("Second"), nullptr);
    EXPECT_EQ(InputController::Instance().get(), &state);
    EXPECT_EQ(controllers.devices().size(), 1u);
}

TEST_F(InputStateTest, keysDriveTheAxesThroughTheSmoothedStick) {
    hold(Key::W);
    tw.step();
    // One tick: the key moved the stick two thirds of the way, less the dead zone.
    const float tick = 0.4f / 60.0f * 100.0f;
    // With a tick of 0.667 and a dead zone of 0.2, the axis reads (0.667 - 0.2) / 0.8, about
    // 0.583.
    EXPECT_NEAR(state.verticalAxis, (tick - 0.2f) / 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(state.horizontalAxis, 0.0f);
    EXPECT_EQ(&controllers.activeDevice(), state.virtualDevice);
    // Each tick covers two thirds of what is left, so after eleven ticks the gap is about 3^-11,
    // far inside the tolerance.
    tw.step(10);
    EXPECT_NEAR(state.verticalAxis, 1.0f, 1e-3f);

    // A and D together cancel out; D alone goes right.
    hold(Key::A);
    hold(Key::D);
    tw.step(10);
    EXPECT_NEAR(state.horizontalAxis, 0.0f, 1e-6f);
    release(Key::A);
    tw.step(10);
    // W is still held, so the stick points at (1, 1) and is scaled to length 1, which leaves
    // 0.7071 on each axis.
    EXPECT_NEAR(state.horizontalAxis, 0.7071f, 1e-3f); // the stick's length is kept within 1
    release(Key::W);
    release(Key::D);
    tw.step(10);
    EXPECT_NEAR(state.verticalAxis, 0.0f, 1e-6f);
}

TEST_F(InputStateTest, eachActionFlagHoldsOnlyInTheFrameItsButtonWentDown) {
    struct Case {
        Key key;
        bool InputController::*flag;
    };
    // Pointers to members let one loop check each flag against its own key.
    const std::vector<Case> cases{
        {Key::Space, &InputController::action1},
        {Key::E, &InputController::action2},
        {Key::Q, &InputController::action3},
    };
    for (const Case& c : cases) {
        hold(c.key);
        tw.step();
        EXPECT_TRUE(state.*c.flag) << engine::keyName(c.key);
        tw.step();
        EXPECT_FALSE(state.*c.flag) << engine::keyName(c.key) << " still held";
        // The release gets its own step so that the next key starts with no button down.
        release(c.key);
        tw.step();
    }
    // F feeds Action4, which no flag reads.
    hold(Key::F);
    tw.step();
    EXPECT_TRUE(state.virtualDevice->action4().isPressed());
    EXPECT_FALSE(state.action1 || state.action2 || state.action3 || state.RightTrigger);
}

TEST_F(InputStateTest, theRightTriggerComesFromTheActiveDevice) {
    // The controller system takes ownership of the pad. The cast recovers the concrete type, which
    // is needed to feed it values by hand.
    auto& pad =
        static_cast<engine::VirtualDevice&>(controllers.attachDevice(std::make_unique<engine::VirtualDevice>("Pad")));
    pad.updateWithValue(ControlId::RightTrigger, 1.0f);
    tw.step();
    EXPECT_TRUE(state.RightTrigger);
    tw.step();
    EXPECT_FALSE(state.RightTrigger);
}

TEST_F(InputStateTest, aControllerInUseHidesTheTouchControlsAndATouchBringsThemBack) {
    EXPECT_TRUE(controllers.touchControlsEnabled());
    EXPECT_FALSE(controllers.enableControlsOnTouch());

    hold(Key::W);
    tw.step();
    EXPECT_FALSE(controllers.touchControlsEnabled());
    EXPECT_TRUE(controllers.enableControlsOnTouch());

    // The touch brings the controls back, and the on-screen stick it lands on
    // makes the touch device the active one.
    release(Key::W);
    // Letting go of the key is not enough to bring the touch controls back, even after ten idle
    // steps.
    tw.step(10);
    EXPECT_FALSE(controllers.touchControlsEnabled());
    keys.touchDown(0, {100.0f, 100.0f});
    // Both calls come before the step, so the same update sees the new touch and the moved
    // on-screen stick.
    controllers.touchDevice().updateLeftStickWithValue({0.0f, 1.0f}, 0, 0.0f);
    tw.step();
    EXPECT_TRUE(controllers.activeDevice().isTouchDevice());
    EXPECT_TRUE(controllers.touchControlsEnabled());
    EXPECT_FALSE(controllers.enableControlsOnTouch());
}

TEST_F(InputStateTest, theTouchOrPlaceholderDeviceTurnsOffTheTouchReenableOption) {
    // Switched on by hand so that the step has something to turn off; no key is pressed, so the
    // placeholder is still the active device.
    controllers.setEnableControlsOnTouch(true);
    tw.step();
    EXPECT_TRUE(controllers.activeDevice().isPlaceholder());
    EXPECT_FALSE(controllers.enableControlsOnTouch());
    EXPECT_TRUE(controllers.touchControlsEnabled());
}

TEST_F(InputStateTest, resetForgetsAHeldStickForOneFrame) {
    hold(Key::W);
    hold(Key::Space);
    tw.step(10);
    ASSERT_GT(state.verticalAxis, 0.9f);
    // Set by hand to a value that a full clear would wipe, so the check after the reset can tell
    // the difference.
    state.RightTrigger = true;

    state.Reset();
    EXPECT_FLOAT_EQ(state.verticalAxis, 0.0f);
    EXPECT_FALSE(state.action1);
    EXPECT_TRUE(state.RightTrigger); // not touched by Reset
    EXPECT_FLOAT_EQ(controllers.activeDevice().direction().y, 0.0f);

    // The stick is read again; the held Space is no new press.
    tw.step();
    EXPECT_GT(state.verticalAxis, 0.9f);
    EXPECT_FALSE(state.action1);
}

TEST_F(InputStateTest, theJumpInputNeedsActionOneAndNoOpenConversation) {
    auto& hub = tw->createObject("GameState").addComponent<game::GameState>();
    hold(Key::Space);
    tw.step();
    EXPECT_TRUE(PlayerInput::GetJumpInput());
    release(Key::Space);
    tw.step();
    EXPECT_FALSE(PlayerInput::GetJumpInput());

    // The key is pressed afresh and its flag is checked as well, so the open conversation is the
    // one thing left to block the jump.
    hub.playerIsTalking = true;
    hold(Key::Space);
    tw.step();
    EXPECT_TRUE(state.action1);
    EXPECT_FALSE(PlayerInput::GetJumpInput());
}

// Space drives this query too, and it lasts one frame like the flag: the second step, with the key
// still down, already reads false.
TEST_F(InputStateTest, theSprintInputIsTheJumpButtonGoingDown) {
    hold(Key::Space);
    tw.step();
    EXPECT_TRUE(PlayerInput::GetSprintInput());
    tw.step();
    EXPECT_FALSE(PlayerInput::GetSprintInput());
}

} // namespace
} // namespace veradell::test
