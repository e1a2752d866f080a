/*
 * Checks the frame-based view of keys, mouse, touches and joysticks. Events are fed to the world's
 * input at any moment, and a step turns them into the state that the Input queries report for one
 * frame. The tests lean on one rule: a key, button or finger shows at most one change between down
 * and up in a frame, and further changes wait for the next. That way a press and release between
 * two frames is seen as both.
 */
#include "InputTestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

TEST(Input, keyNamesAreSdlNamesMatchedCaseInsensitively) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // Only letter case is forgiven. A missing, doubled or leading space makes the name unknown, as
    // does an empty name, and the result is then empty.
    for (const Case& c : {Case{"W", Key::W},
                          Case{"w", Key::W},
                          Case{"Space", Key::Space},
                          Case{"space", Key::Space},
                          Case{"SPACE", Key::Space},
                          Case{"Return", Key::Return},
                          Case{"Escape", Key::Escape},
                          Case{"Tab", Key::Tab},
                          Case{"Backspace", Key::Backspace},
                          Case{"Left Shift", Key::LeftShift},
                          Case{"left shift", Key::LeftShift},
                          Case{"Right Shift", Key::RightShift},
                          Case{"Left Ctrl", Key::LeftCtrl},
                          Case{"Right Alt", Key::RightAlt},
                          Case{"Up", Key::Up},
                          Case{"left", Key::Left},
                          Case{"F3", Key::F3},
                          Case{"f12", Key::F12},
                          Case{"0", Key::Digit0},
                          Case{"9", Key::Digit9},
                          Case{"", std::nullopt},
                          Case{"LeftShift", std::nullopt},
                          Case{"Left  Shift", std::nullopt},
                          Case{"F13", std::nullopt},
                          Case{"Spacebar", std::nullopt},
                          Case{" W", std::nullopt}}) {
        EXPECT_EQ(keyFromName(c.name), c.key) << "'" << c.name << "'";
    }

    // Holds views and not copies, so it relies on keyName returning text that outlives the call.
    std::set<std::string_view> names;
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        // Going from key to name and back must end at the same key, for all values below
        // kKeyCount.
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
        names.insert(keyName(key));
    }
    // Duplicates collapse in a set, so a smaller size would mean two keys share a name.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kKeyCount));
}

TEST(Input, keyEdgesShowOneChangeAFrameSoNoPressIsLost) {
    struct Frame {
        std::vector<bool> events; // true presses W, false releases it, before the frame
        bool held, down, up;
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    };
    // Each frame lists its events and then held, down and up. In the third case the release and
    // the new press arrive together: the second frame shows only the release, with the key not
    // held, and the third shows the press without any new event.
    const std::vector<Case> cases{
        {"press, hold, release",
         {{{true}, true, true, false},
          {{}, true, false, false},
          {{false}, false, false, true},
          {{}, false, false, false}}},
        {"pressed and released between two frames",
         {{{true, false}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        {"released and pressed again between two frames",
         {{{true}, true, true, false}, {{false, true}, false, false, true}, {{}, true, true, false}}},
        {"a repeated press is no new press",
         {{{true, true}, true, true, false}, {{true}, true, false, false}, {{false, false}, false, false, true}}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no held key carries over.
        InputTestWorld t;
        int index = 0;
        for (const Frame& frame : c.frames) {
            for (bool press : frame.events) press ? t.input.pressKey(Key::W) : t.input.releaseKey(Key::W);
            t.step();
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(index++));
            EXPECT_EQ(Input::getKey(Key::W), frame.held);
            EXPECT_EQ(Input::getKeyDown(Key::W), frame.down);
            EXPECT_EQ(Input::getKeyUp(Key::W), frame.up);
            // S is never pressed, so this catches events that leak to another key.
            EXPECT_FALSE(Input::getKey(Key::S));
        }
    }
}

TEST(Input, mouseButtonsFollowTheSameEdgesAndUnknownButtonsReadFalse) {
    InputTestWorld t;
    // Pressed and released before the step: the first frame shows the press and the second the
    // release, as for keys.
    t.input.pressMouse(1);
    t.input.releaseMouse(1);
    // An unknown button number is accepted without an error and reads false below, as does a
    // negative one.
    t.input.pressMouse(9);
    t.step();
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_TRUE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButton(9));
    EXPECT_FALSE(Input::getMouseButton(-1));
    // Mouse buttons count as keys here, as no key on the keyboard was pressed.
    EXPECT_TRUE(Input::anyKeyDown());
    t.step();
    EXPECT_TRUE(Input::getMouseButtonUp(1));
    EXPECT_FALSE(Input::anyKey());
}

TEST(Input, keysByNameReadTheKeyAndAnUnknownNameIsLoggedOnce) {
    InputTestWorld t;
    t.input.pressKey(Key::Space);
    t.step();
    EXPECT_TRUE(Input::getKey("space"));
    EXPECT_TRUE(Input::getKeyDown("Space"));
    EXPECT_FALSE(Input::getKeyUp("SPACE"));
    EXPECT_TRUE(Input::anyKey());

    // An unknown name reads false. The three queries with it use different calls and two frames,
    // yet the log holds the message once, so a query made every frame does not flood it.
    EXPECT_FALSE(Input::getKey("jump"));
    EXPECT_FALSE(Input::getKeyDown("jump"));
    t.step();
    EXPECT_FALSE(Input::getKeyUp("jump"));
    EXPECT_EQ(t.world.log().count("unknown key name 'jump'"), 1u);
    EXPECT_EQ(t.world.log().entries().back().level, LogLevel::Error);
}

TEST(Input, aTouchBeginsMovesStaysEndsAndIsThenGone) {
    InputTestWorld t;
    struct Frame {
        std::function<void()> events;
        TouchPhase phase;
        Vec2 position;
        Vec2 delta;
    };
    // One finger over its whole life. The delta is measured from the previous frame, so moving
    // from (10, 20) to (15, 18) gives (5, -2). A move to the same place counts as stationary, and
    // a lifted finger is still listed for one frame with its last position.
    const std::vector<Frame> frames{
        {[&] {
             t.input.touchDown(3, {10, 20});
         },
         TouchPhase::Began,
         {10, 20},
         {0, 0}},
        {[&] {
             t.input.touchMove(3, {15, 18});
         },
         TouchPhase::Moved,
         {15, 18},
         {5, -2}},
        {[] {}, TouchPhase::Stationary, {15, 18}, {0, 0}},
        {[&] {
             t.input.touchMove(3, {15, 18});
         },
         TouchPhase::Stationary,
         {15, 18},
         {0, 0}},
        {[&] { t.input.touchUp(3); }, TouchPhase::Ended, {15, 18}, {0, 0}},
    };
    int index = 0;
    for (const Frame& frame : frames) {
        // Events go in before the step, which is what turns them into this frame's phase.
        frame.events();
        t.step();
        SCOPED_TRACE("frame " + std::to_string(index++));
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch touch = Input::getTouch(0);
        EXPECT_EQ(touch.fingerId, 3);
        EXPECT_EQ(touch.phase, frame.phase);
        EXPECT_EQ(touch.position, frame.position);
        EXPECT_EQ(touch.deltaPosition, frame.delta);
    }
    t.step();
    EXPECT_EQ(Input::touchCount(), 0);
    // No touch is left, so even index 0 is out of range and throws.
    EXPECT_THROW(Input::getTouch(0), std::out_of_range);
}

TEST(Input, aQuickTapBetweenFramesStillBeginsAndThenEnds) {
    InputTestWorld t;
    // Down, move and lift all arrive before one step. The first frame shows the beginning at (100,
    // 100); the second shows the end at (110, 100), with the waiting move as its delta of (10, 0).
    t.input.touchDown(0, {100, 100});
    t.input.touchMove(0, {110, 100});
    t.input.touchUp(0);
    t.input.touchMove(0, {500, 500}); // after the lift: ignored
    t.input.touchDown(1, {50, 50});
    t.step();
    ASSERT_EQ(t.input.touchCount(), 2);
    EXPECT_EQ(t.input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(t.input.getTouch(0).position, Vec2(100, 100));
    EXPECT_EQ(t.input.getTouch(1).fingerId, 1);
    t.step();
    ASSERT_EQ(t.input.touchCount(), 2);
    EXPECT_EQ(t.input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(t.input.getTouch(0).position, Vec2(110, 100));
    EXPECT_EQ(t.input.getTouch(0).deltaPosition, Vec2(10, 0));
    // Finger 1 was not lifted, so it goes on without a change.
    EXPECT_EQ(t.input.getTouch(1).phase, TouchPhase::Stationary);

    // The same finger touching again right after its lift begins a new touch.
    t.input.touchDown(0, {7, 7});
    t.step();
    ASSERT_EQ(t.input.touchCount(), 2);
    // The ended touch of finger 0 has left the list, so finger 1 moves up to index 0 and the new
    // touch comes after it. An index is therefore no stable name for a finger; fingerId is.
    EXPECT_EQ(t.input.getTouch(0).fingerId, 1);
    EXPECT_EQ(t.input.getTouch(1).fingerId, 0);
    EXPECT_EQ(t.input.getTouch(1).phase, TouchPhase::Began);
}

TEST(Input, mouseScrollAndJoysticksHoldForTheFrameTheyArrive) {
    InputTestWorld t;
    t.input.moveMouse({100, 40});
    t.input.scroll(1.0f);
    t.input.scroll(0.5f);
    t.input.setJoystickNames({"Xbox Wireless Controller"});
    // Names that were set become visible only with the next step, like the other input.
    EXPECT_TRUE(Input::joystickNames().empty());
    t.step();
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 40));
    // The pointer starts at (0, 0), so the first motion equals its position.
    EXPECT_EQ(t.input.mouseDelta(), Vec2(100, 40));
    // Scrolls within a frame add up: 1 + 0.5 = 1.5.
    EXPECT_FLOAT_EQ(Input::mouseScroll(), 1.5f);
    EXPECT_EQ(Input::joystickNames(), std::vector<std::string>{"Xbox Wireless Controller"});
    t.step();
    // Position and joystick names last until they change, while motion and scroll go back to zero
    // in a frame without events.
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 40));
    EXPECT_EQ(t.input.mouseDelta(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(Input::mouseScroll(), 0.0f);
    EXPECT_EQ(Input::joystickNames().size(), 1u);
}

} // namespace
} // namespace veradell::test
