/*
 * Checks how devices are attached, updated, chosen as the active one and detached. Tests feed a
 * virtual device or the raw input first and then step the world; the step runs the device updates,
 * computes the controls and picks the active device, so a fed value is visible only after it. The
 * set of devices, the switches and the events are reached through static calls on Controllers, and
 * each test builds a new InputTestWorld to start from a fresh state. Later tests cover setup
 * handlers, the stick's dead zone and lookup of controls by name.
 */
#include "InputTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// Acts like a controller fed by the keyboard from the library's update hook.
class KeyboardPad : public VirtualDevice {
public:
    KeyboardPad() : VirtualDevice("Keyboard Pad") {}

    // Keeps the tick and delta it was given, so a test can compare them with the world's. The
    // state of the keys is fed anew on each update, held or not, which is why a cleared pad reads
    // a held key again one frame later.
    void update(std::uint64_t tick, float deltaTime) override {
        lastTick = tick;
        lastDelta = deltaTime;
        updateWithState(ControlId::Action1, Input::getKey(Key::Space));
        updateLeftStickWithValue({Input::getKey(Key::D) ? 1.0f : 0.0f, 0.0f}, tick, deltaTime);
    }

    std::uint64_t lastTick = 0;
    float lastDelta = 0.0f;
};

// Ownership moves to Controllers, so the returned reference is good only while the device is
// attached or its detached pointer is kept. The cast down is valid because the device made here is
// a VirtualDevice.
VirtualDevice& attachPad(const std::string& name) {
    return static_cast<VirtualDevice&>(Controllers::attachDevice(std::make_unique<VirtualDevice>(name)));
}

TEST(Controllers, theActiveDeviceIsTheLastOneThatGaveInputAndStartsAsThePlaceholder) {
    InputTestWorld t;
    std::vector<std::string> changes;
    Controllers::onActiveDeviceChanged().subscribe([&](InputDevice& d) { changes.push_back(d.name()); });
    EXPECT_TRUE(Controllers::activeDevice().isPlaceholder());
    EXPECT_EQ(&Controllers::activeDevice(), &Controllers::placeholderDevice());

    VirtualDevice& pad = attachPad("Pad");
    VirtualDevice& other = attachPad("Other");
    // Being attached is no input, so the placeholder stays active after this step.
    t.step();
    EXPECT_TRUE(Controllers::activeDevice().isPlaceholder());

    pad.updateWithState(ControlId::Action1, true);
    t.step();
    EXPECT_EQ(&Controllers::activeDevice(), &pad);

    // A held button gives no new input, so another device's press takes over.
    other.updateWithValue(ControlId::RightTrigger, 0.7f);
    t.step();
    EXPECT_EQ(&Controllers::activeDevice(), &other);
    // Both devices still hold their inputs during these frames, but neither value changes, so the
    // active device stays as it is.
    t.step(2);
    EXPECT_EQ(&Controllers::activeDevice(), &other);

    pad.updateWithState(ControlId::Action1, false);
    t.step();
    EXPECT_EQ(&Controllers::activeDevice(), &other); // a release is no input

    pad.updateWithValue(ControlId::LeftStickY, 0.5f);
    t.step();
    EXPECT_EQ(&Controllers::activeDevice(), &pad);

    // Detaching the active device falls back to the one that gave input last.
    std::unique_ptr<InputDevice> detached = Controllers::detachDevice(pad);
    // The caller owns the device now, so pad stays a valid reference for as long as detached
    // lives.
    EXPECT_EQ(detached.get(), &pad);
    EXPECT_FALSE(detached->isAttached());
    EXPECT_EQ(&Controllers::activeDevice(), &other);
    EXPECT_EQ(Controllers::devices(), std::vector<InputDevice*>{&other});
    // The placeholder at the start is not reported. The last "Other" comes from the detaching,
    // which raises the event without a further step.
    EXPECT_EQ(changes, (std::vector<std::string>{"Pad", "Other", "Pad", "Other"}));
}

TEST(Controllers, aDeviceUpdatesBeforeItsControlsAreComputedInTheSameFrame) {
    InputTestWorld t;
    auto& pad = static_cast<KeyboardPad&>(Controllers::attachDevice(std::make_unique<KeyboardPad>()));
    // Pressed before the step: the pad reads the key in its own update, and the control must show
    // it in that same frame rather than one later.
    t.input.pressKey(Key::Space);
    t.step();
    EXPECT_TRUE(pad.action1().wasPressed());
    EXPECT_TRUE(pad.action1().isPressed());
    EXPECT_EQ(pad.lastTick, t.controllers.tick());
    EXPECT_FLOAT_EQ(pad.lastDelta, InputTestWorld::kDelta);
    EXPECT_EQ(&Controllers::activeDevice(), &pad);
    EXPECT_EQ(pad.updateTick(), t.controllers.tick());
    t.step();
    // The update feeds true again, but an unchanged state gives no second press edge.
    EXPECT_FALSE(pad.action1().wasPressed());
    EXPECT_TRUE(pad.action1().isPressed());
    t.input.releaseKey(Key::Space);
    t.step();
    EXPECT_TRUE(pad.action1().wasReleased());
    EXPECT_FALSE(pad.action1().isPressed());
}

TEST(Controllers, aPressFedAndReleasedBetweenTicksShowsForOneTick) {
    InputTestWorld t;
    VirtualDevice& pad = attachPad("Pad");
    // Both changes arrive before one step. The first tick shows the press, the second the release,
    // and the third an idle control, so a short tap is not lost.
    pad.updateWithState(ControlId::Action2, true);
    pad.updateWithState(ControlId::Action2, false);
    t.step();
    EXPECT_TRUE(pad.action2().wasPressed());
    t.step();
    EXPECT_TRUE(pad.action2().wasReleased());
    t.step();
    EXPECT_FALSE(pad.action2().isPressed());
    EXPECT_FALSE(pad.action2().wasReleased());
}

TEST(Controllers, clearingReadsIdleAndAnInputStillHeldIsNoNewPress) {
    InputTestWorld t;
    auto& pad = static_cast<KeyboardPad&>(Controllers::attachDevice(std::make_unique<KeyboardPad>()));
    t.input.pressKey(Key::Space);
    t.input.pressKey(Key::D);
    t.step();
    ASSERT_TRUE(pad.action1().wasPressed());
    ASSERT_EQ(pad.direction(), Vec2(1, 0));

    // Reached through the active device, which is the pad since its press in the step above. The
    // effect is immediate: the controls read idle before another step.
    Controllers::activeDevice().clearInputState();
    EXPECT_FALSE(pad.action1().isPressed());
    EXPECT_FALSE(pad.action1().wasPressed());
    EXPECT_EQ(pad.direction(), Vec2(0, 0));

    // Space and D were never released, so the pad's update feeds them again. The button is held
    // and the stick is back at 1, but no press edge appears, so clearing cannot trigger an action
    // twice.
    t.step();
    EXPECT_TRUE(pad.action1().isPressed());
    EXPECT_FALSE(pad.action1().wasPressed());
    EXPECT_EQ(pad.direction(), Vec2(1, 0));
}

TEST(Controllers, theTouchSwitchSilencesTheTouchDeviceAndATouchCanTurnItBackOn) {
    InputTestWorld t;
    VirtualDevice& touch = Controllers::touchDevice();
    EXPECT_TRUE(touch.isTouchDevice());
    EXPECT_EQ(touch.name(), "Touch");
    EXPECT_TRUE(Controllers::touchControlsEnabled());

    Controllers::setTouchControlsEnabled(false);
    // Fed while the switch is off: it reads as not pressed now, but the value is kept and shows as
    // a new press once the switch is turned on.
    touch.updateWithState(ControlId::Action1, true);
    t.step();
    EXPECT_FALSE(touch.action1().isPressed());
    EXPECT_TRUE(Controllers::activeDevice().isPlaceholder());

    // A touch does nothing to the switch while the option is off.
    t.input.touchDown(0, {10, 10});
    t.step();
    EXPECT_FALSE(Controllers::touchControlsEnabled());
    t.input.touchUp(0);
    // One frame for the touch to end and one for it to be gone, so the next touchDown begins a new
    // touch.
    t.step(2);

    Controllers::setEnableControlsOnTouch(true);
    t.input.touchDown(0, {10, 10});
    t.step();
    EXPECT_TRUE(Controllers::touchControlsEnabled());
    // The press was fed long before. It counts as new in this frame because the device read idle
    // while it was silenced.
    EXPECT_TRUE(touch.action1().wasPressed());
    EXPECT_EQ(&Controllers::activeDevice(), &touch);
}

TEST(Controllers, theGlobalSwitchMakesEveryDeviceIdle) {
    InputTestWorld t;
    VirtualDevice& pad = attachPad("Pad");
    // Fed before the switch goes off and never again, so the value seen after switching on must
    // have been kept by the device.
    pad.updateWithValue(ControlId::LeftStickX, -0.8f);
    Controllers::touchDevice().updateWithState(ControlId::Start, true);
    Controllers::setEnabled(false);
    t.step();
    EXPECT_EQ(pad.direction(), Vec2(0, 0));
    EXPECT_FALSE(Controllers::touchDevice().control(ControlId::Start).isPressed());
    EXPECT_TRUE(Controllers::activeDevice().isPlaceholder());

    Controllers::setEnabled(true);
    t.step();
    // Exactly -0.8, as a value fed straight to the axis is not rescaled; updateLeftStickWithValue
    // would have turned it into -0.75.
    EXPECT_EQ(pad.direction(), Vec2(-0.8f, 0));
}

// Detaches a device from inside its own update, dropping what detach hands back.
class DetachingPad : public VirtualDevice {
public:
    explicit DetachingPad(InputDevice* victim) : VirtualDevice("Detaching Pad"), m_victim(victim) {}

    void update(std::uint64_t, float) override {
        // A null victim stands for the device itself, since its own address is not known before it
        // is constructed.
        InputDevice& victim = m_victim ? *m_victim : *this;
        Controllers::detachDevice(victim);
    }

private:
    InputDevice* m_victim;
};

TEST(Controllers, aDeviceDetachedDuringTheUpdatesIsLeftAloneAndTheOthersStillTick) {
    struct Case {
        const char* name;
        bool detachesItself;
    };
    // Both cases remove an entry at or before the one being updated, which is where a loop over
    // the devices could skip the next one or run past the end.
    for (const Case& c : {Case{"itself", true}, Case{"an earlier device", false}}) {
        SCOPED_TRACE(c.name);
        InputTestWorld t;
        VirtualDevice& first = attachPad("First");
        auto detaching = std::make_unique<DetachingPad>(c.detachesItself ? nullptr : &first);
        // Taken before the move below leaves detaching empty. It is used only in the case where
        // this device stays attached.
        DetachingPad* detachingPad = detaching.get();
        Controllers::attachDevice(std::move(detaching));
        VirtualDevice& last = attachPad("Last");
        // The last device comes after the detaching one, so its press appears only if the updates
        // and the computing of controls go on past the removal.
        last.updateWithState(ControlId::Action1, true);

        t.step();
        EXPECT_TRUE(last.action1().wasPressed());
        EXPECT_EQ(&Controllers::activeDevice(), &last);
        const std::vector<InputDevice*> left = c.detachesItself ? std::vector<InputDevice*>{&first, &last}
                                                                : std::vector<InputDevice*>{detachingPad, &last};
        EXPECT_EQ(Controllers::devices(), left);
    }
}

TEST(Controllers, setupRunsOnceAndDeviceEventsStopAfterUnsubscribing) {
    InputTestWorld t;
    int setups = 0;
    VirtualDevice* attachedInSetup = nullptr;
    // Subscribing runs nothing by itself; the handler is called in the first step, and the device
    // it attaches takes part in that same frame.
    Controllers::onSetup().subscribe([&] {
        ++setups;
        attachedInSetup = &attachPad("Virtual Controller");
        attachedInSetup->updateWithState(ControlId::Action3, true);
    });
    // A handler that throws must not stop the frame: its message goes to the world's log and the
    // other handler still counts.
    Controllers::onSetup().subscribe([] { throw std::runtime_error("setup failed"); });
    std::vector<std::string> attached;
    std::vector<std::string> detached;
    const EventToken token =
        Controllers::onDeviceAttached().subscribe([&](InputDevice& d) { attached.push_back(d.name()); });
    Controllers::onDeviceDetached().subscribe([&](InputDevice& d) { detached.push_back(d.name()); });

    // Three steps, so a setup that ran in each frame would count 3.
    t.step(3);
    EXPECT_EQ(setups, 1);
    ASSERT_NE(attachedInSetup, nullptr);
    EXPECT_TRUE(attachedInSetup->isAttached());
    EXPECT_EQ(attachedInSetup->updateTick(), 1u); // updated in the frame it was attached
    EXPECT_TRUE(t.world.log().contains("setup failed"));

    // Only the attach handler is removed. "Late" is therefore missing from the attached list but
    // present in the detached one.
    Controllers::onDeviceAttached().unsubscribe(token);
    VirtualDevice& late = attachPad("Late");
    Controllers::detachDevice(late);
    EXPECT_EQ(attached, std::vector<std::string>{"Virtual Controller"});
    EXPECT_EQ(detached, std::vector<std::string>{"Late"});

    // A handler subscribed after setup still runs once, in the next frame.
    int lateSetups = 0;
    Controllers::onSetup().subscribe([&] { ++lateSetups; });
    t.step(2);
    EXPECT_EQ(lateSetups, 1);
}

// The length of the stick decides, not each axis alone. Lengths up to 0.2 give zero and the rest
// is stretched to reach 1: 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and 2.0 is capped at 1. For (0.15,
// 0.15) the length is about 0.2121, which gives 0.0152, or 0.0107 on each axis, where a dead zone
// for each axis would give zero.
TEST(Controllers, theLeftStickHasARadialRescaledDeadZone) {
    struct Case {
        Vec2 in;
        Vec2 out;
    };
    // The share of each axis in a diagonal of length 1, so 0.6 * d on both axes makes a stick of
    // length 0.6.
    const float d = std::sqrt(0.5f);
    for (const Case& c :
         {Case{{0.1f, 0.0f}, {0, 0}}, Case{{0.2f, 0.0f}, {0, 0}}, Case{{0.6f, 0.0f}, {0.5f, 0}},
          Case{{1.0f, 0.0f}, {1, 0}}, Case{{0.0f, -1.0f}, {0, -1}}, Case{{2.0f, 0.0f}, {1, 0}},
          Case{{0.6f * d, 0.6f * d}, {0.5f * d, 0.5f * d}}, Case{{0.15f, 0.15f}, {0.010723f, 0.010723f}}}) {
        InputTestWorld t;
        VirtualDevice& pad = attachPad("Pad");
        pad.updateLeftStickWithValue(c.in, 0, 0.0f);
        // The same input goes to the right stick raw, and it must come back unchanged, even at
        // 2.0.
        pad.updateRightStickWithRawValue(c.in);
        t.step();
        SCOPED_TRACE("stick " + std::to_string(c.in.x) + ", " + std::to_string(c.in.y));
        EXPECT_NEAR(pad.direction().x, c.out.x, 1e-4f);
        EXPECT_NEAR(pad.direction().y, c.out.y, 1e-4f);
        EXPECT_EQ(pad.rightStick(), c.in);
    }
}

TEST(Controllers, theDirectionFallsBackToTheDPadAndControlsAreFoundByName) {
    InputTestWorld t;
    VirtualDevice& pad = attachPad("Pad");
    // Two names for one control are allowed, and either finds it.
    pad.addControl("Left Stick Left", ControlId::LeftStickX);
    pad.addControl("Left Stick Right", ControlId::LeftStickX);
    pad.addControl("Pausa", ControlId::Start);
    pad.updateWithValue(ControlId::DPadY, 1.0f);
    t.step();
    EXPECT_EQ(pad.direction(), Vec2(0, 1));
    // The D-pad still holds 1 on y, yet the result has y at 0: a moved stick replaces the D-pad
    // and is not added to it.
    pad.updateWithValue(ControlId::LeftStickX, 0.5f);
    t.step();
    EXPECT_EQ(pad.direction(), Vec2(0.5f, 0));

    EXPECT_EQ(pad.findControl("Left Stick Right"), &pad.control(ControlId::LeftStickX));
    EXPECT_EQ(pad.findControl("Pausa"), &pad.control(ControlId::Start));
    // This name and "Action1" were not added above; the device finds its controls by their
    // built-in names too.
    EXPECT_EQ(pad.findControl("Right Trigger"), &pad.rightTrigger());
    EXPECT_EQ(pad.findControl("Action1")->name(), "Action1");
    EXPECT_EQ(pad.findControl("Turbo"), nullptr);
    // The named controls keep the order in which they were added.
    EXPECT_EQ(pad.namedControls().front().first, "Left Stick Left");
}

} // namespace
} // namespace veradell::test
