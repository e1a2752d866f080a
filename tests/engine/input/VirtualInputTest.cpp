/*
 * Checks how `VirtualInput` merges keys, mouse motion and values set by code into named buttons
 * and axes. Each test builds an `InputTestWorld` first, because the static calls take no world yet
 * read and change its state. Tests then press keys or set virtual values, step one or more 1/64 s
 * frames, and read the result. Button changes wait for the next step, while a set axis value can
 * be read at once.
 */
#include "InputTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

TEST(VirtualInput, standardButtonsAndAxesAreRegistered) {
    InputTestWorld t;
    for (const char* button : {"Talk", "Attack", "Jump", "Slow Motion"})
        EXPECT_TRUE(VirtualInput::buttonExists(button));
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        EXPECT_TRUE(VirtualInput::axisExists(axis));
    EXPECT_FALSE(VirtualInput::buttonExists("Fire"));
    EXPECT_EQ(VirtualInput::activeInputMethod(), InputMethod::Hardware);
}

TEST(VirtualInput, setButtonsTakeEffectInTheNextFrameWithKeyEdges) {
    InputTestWorld t;
    VirtualInput::setButtonDown("Talk");
    // No frame has run since the set call, so the press is not visible yet.
    EXPECT_FALSE(VirtualInput::getButton("Talk"));
    t.step();
    EXPECT_TRUE(VirtualInput::getButtonDown("Talk"));
    EXPECT_TRUE(VirtualInput::getButton("Talk"));
    t.step();
    // The down edge lasts a single frame; the held state stays until a release is set.
    EXPECT_FALSE(VirtualInput::getButtonDown("Talk"));
    EXPECT_TRUE(VirtualInput::getButton("Talk"));
    VirtualInput::setButtonUp("Talk");
    t.step();
    EXPECT_TRUE(VirtualInput::getButtonUp("Talk"));
    EXPECT_FALSE(VirtualInput::getButton("Talk"));

    // Pressed and released between frames: down in one frame, up in the next.
    VirtualInput::setButtonDown("Attack");
    // Both calls come before the same step. The release is put off by a frame, so a press this
    // short still gives a down edge and then an up edge.
    VirtualInput::setButtonUp("Attack");
    t.step();
    EXPECT_TRUE(VirtualInput::getButtonDown("Attack"));
    EXPECT_FALSE(VirtualInput::getButtonUp("Attack"));
    t.step();
    EXPECT_TRUE(VirtualInput::getButtonUp("Attack"));
    EXPECT_FALSE(VirtualInput::getButton("Attack"));
}

TEST(VirtualInput, unknownNamesAreLoggedOnceAndUnregisteredOnesReadZeroQuietly) {
    InputTestWorld t;
    // Two reads of the same unknown button, through different getters, must leave a single log
    // entry between them.
    EXPECT_FALSE(VirtualInput::getButtonDown("Fire"));
    EXPECT_FALSE(VirtualInput::getButton("Fire"));
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Throttle"), 0.0f);
    EXPECT_EQ(t.world.log().count("no button named 'Fire'"), 1u);
    EXPECT_EQ(t.world.log().count("no axis named 'Throttle'"), 1u);

    // Setting a name registers it.
    VirtualInput::setButtonDown("Fire");
    EXPECT_TRUE(VirtualInput::buttonExists("Fire"));
    t.step();
    EXPECT_TRUE(VirtualInput::getButtonDown("Fire"));

    // Emptied here so that the check for an empty log below covers only the reads of unregistered
    // names.
    t.world.log().clear();
    // Mouse motion and Space would normally drive "Mouse X" and "Jump", so the zero and false
    // readings below show that unregistering also cuts off the hardware.
    t.input.moveMouse({200, 0});
    VirtualInput::unregisterAxis("Mouse X");
    VirtualInput::unregisterButton("Jump");
    t.input.pressKey(Key::Space);
    t.step();
    EXPECT_FALSE(VirtualInput::axisExists("Mouse X"));
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(VirtualInput::getAxisRaw("Mouse X"), 0.0f);
    EXPECT_FALSE(VirtualInput::getButtonDown("Jump"));
    EXPECT_TRUE(t.world.log().entries().empty());

    VirtualInput::registerAxis("Horizontal");
    EXPECT_TRUE(t.world.log().contains("an axis named 'Horizontal' is already registered"));
}

TEST(VirtualInput, axesKeepTheirSetValueClampedToOne) {
    InputTestWorld t;
    VirtualInput::setAxis("Horizontal", 0.5f);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), 0.5f);
    // A set axis is not used up by a frame: it holds its value until it is set again.
    t.step(3);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(VirtualInput::getAxisRaw("Horizontal"), 0.5f);
    VirtualInput::setAxis("Vertical", -3.0f);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Vertical"), -1.0f);
}

TEST(VirtualInput, hardwareModeAddsTheKeyboardAndTouchModeReadsOnlyVirtualValues) {
    // The expected axes and buttons are those of hardware mode. In touch mode the loop expects
    // `virtualHorizontal` itself, a vertical of 0 and no button held.
    struct Case {
        std::vector<Key> keys;
        float virtualHorizontal;
        float horizontal, vertical;
        std::vector<std::string> buttons; // held
    };
    // Opposite keys cancel out, but a key and a virtual value are not summed: A with 0.3 gives -1,
    // not -0.7, and D against -1 gives -1, not 0.
    const std::vector<Case> cases{
        {{Key::D}, 0.0f, 1.0f, 0.0f, {}},
        {{Key::Left}, 0.0f, -1.0f, 0.0f, {}},
        {{Key::A, Key::D}, 0.0f, 0.0f, 0.0f, {}},
        {{Key::W, Key::Down}, 0.0f, 0.0f, 0.0f, {}},
        {{Key::Up}, 0.0f, 0.0f, 1.0f, {}},
        {{Key::S}, 0.0f, 0.0f, -1.0f, {}},
        {{Key::W}, 0.0f, 0.0f, 1.0f, {}},
        {{Key::A}, 0.3f, -1.0f, 0.0f, {}},
        {{Key::D}, -1.0f, -1.0f, 0.0f, {}},
        {{}, -0.4f, -0.4f, 0.0f, {}},
        {{Key::Space}, 0.0f, 0.0f, 0.0f, {"Jump"}},
        {{Key::LeftCtrl, Key::F}, 0.0f, 0.0f, 0.0f, {"Attack", "Talk"}},
        {{Key::T}, 0.0f, 0.0f, 0.0f, {"Slow Motion"}},
    };
    const std::vector<std::string> standardButtons{"Talk", "Attack", "Jump", "Slow Motion"};
    for (InputMethod method : {InputMethod::Hardware, InputMethod::Touch}) {
        for (const Case& c : cases) {
            // A new world for each case keeps held keys and set axes from leaking into the next
            // one.
            InputTestWorld t;
            VirtualInput::setActiveInputMethod(method);
            for (Key key : c.keys) t.input.pressKey(key);
            VirtualInput::setAxis("Horizontal", c.virtualHorizontal);
            t.step();
            const bool hardware = method == InputMethod::Hardware;
            std::string keys;
            for (Key key : c.keys) keys += std::string(keyName(key)) + " ";
            SCOPED_TRACE((hardware ? "hardware, keys " : "touch, keys ") + keys);
            // Raw values are compared because `getAxis` is smoothed and would not reach a key's
            // full 1 in the single frame stepped.
            EXPECT_FLOAT_EQ(VirtualInput::getAxisRaw("Horizontal"), hardware ? c.horizontal : c.virtualHorizontal);
            EXPECT_FLOAT_EQ(VirtualInput::getAxisRaw("Vertical"), hardware ? c.vertical : 0.0f);
            for (const std::string& button : standardButtons) {
                const bool held = hardware && std::find(c.buttons.begin(), c.buttons.end(), button) != c.buttons.end();
                EXPECT_EQ(VirtualInput::getButton(button), held) << button;
                EXPECT_EQ(VirtualInput::getButtonDown(button), held) << button;
            }
        }
    }
}

TEST(VirtualInput, aButtonHeldByKeyAndVirtuallyGoesUpOnlyWhenBothLetGo) {
    InputTestWorld t;
    t.input.pressKey(Key::Space);
    t.step();
    VirtualInput::setButtonDown("Jump");
    t.step();
    // The key already holds the button, so the virtual press brings no second down edge.
    EXPECT_FALSE(VirtualInput::getButtonDown("Jump"));
    t.input.releaseKey(Key::Space);
    t.step();
    EXPECT_TRUE(VirtualInput::getButton("Jump"));
    EXPECT_FALSE(VirtualInput::getButtonUp("Jump"));
    VirtualInput::setButtonUp("Jump");
    t.step();
    EXPECT_TRUE(VirtualInput::getButtonUp("Jump"));
}

TEST(VirtualInput, keyboardAxesSmoothTowardsTheKeysAndSnapOnReversal) {
    InputTestWorld t;
    // The most a key can move a smoothed axis in one frame.
    const float step = VirtualInputSystem::kKeyAxisSpeed * InputTestWorld::kDelta;
    t.input.pressKey(Key::D);
    t.step();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), step);
    EXPECT_FLOAT_EQ(VirtualInput::getAxisRaw("Horizontal"), 1.0f);
    t.step(40);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), 1.0f);

    // Swapped between two frames, so the axis goes straight from 1 to `-step`: it drops to 0 on
    // reversal before taking its first step, where plain smoothing would give `1 - step`.
    t.input.releaseKey(Key::D);
    t.input.pressKey(Key::A);
    t.step();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), -step);

    // The axis is one step away from 0, so a single frame brings it back exactly.
    t.input.releaseKey(Key::A);
    t.step();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(VirtualInput::getAxisRaw("Horizontal"), 0.0f);
}

TEST(VirtualInput, sSmoothsTheVerticalAxisDownToMinusOneAndWBackUpToOne) {
    InputTestWorld t;
    const float step = VirtualInputSystem::kKeyAxisSpeed * InputTestWorld::kDelta;
    // The 22nd step would pass 1, so it is the clamp that makes the value exact.
    const int framesToFull = 22; // 21 steps fall just short of 1
    t.input.pressKey(Key::S);
    t.step(framesToFull - 1);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Vertical"), -step * (framesToFull - 1));
    t.step();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Vertical"), -1.0f);

    // The reversal starts again from 0, so W needs the same 22 frames as S did; smoothing all the
    // way from -1 would take about twice as many.
    t.input.releaseKey(Key::S);
    t.input.pressKey(Key::W);
    t.step(framesToFull - 1);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Vertical"), step * (framesToFull - 1));
    t.step();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Vertical"), 1.0f);
}

TEST(VirtualInput, mouseAxesAreThePointerMotionOfTheFrame) {
    InputTestWorld t;
    t.input.moveMouse({100, 50});
    t.step();
    // The expected values are a tenth of the numbers passed to `moveMouse`: 100 gives 10 and 50
    // gives 5, so mouse axes are not clamped to 1.
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Mouse X"), 10.0f);
    EXPECT_FLOAT_EQ(VirtualInput::getAxisRaw("Mouse Y"), 5.0f);
    // With no new motion the axis falls back to 0 at once, without smoothing.
    t.step();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Mouse X"), 0.0f);
}

} // namespace
} // namespace veradell::test
