/*
 * Tests the on-screen stick and buttons from layout to input device. layout places the controls,
 * pointerDown gives a control to a pointer id, and later moves and releases act through that id,
 * wherever the finger is. feed then passes the state on to the touch device. The return values
 * tell the caller whether the controls took the event.
 */
#include "app/window/TouchControls.h"

#include "engine/input/Controllers.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace veradell::test {

using namespace app;

namespace {

using engine::ControlId;
using engine::Vec2;

constexpr Vec2 kScreen{1280.0f, 720.0f};

class TouchControlsTest : public ::testing::Test {
protected:
    // Positions come from the layout, so it has to run before a test asks for the stick or a
    // button.
    void SetUp() override { controls.layout(kScreen); }

    Vec2 stickCentre() const { return controls.stickBase().centre; }
    float stickRadius() const { return controls.stickBase().radius; }
    Vec2 buttonCentre(ControlId id) const {
        for (const auto& button : controls.buttons())
            if (button.control == id) return button.area.centre;
        // Reports a missing button as a failure; the zero point after it just lets the helper
        // return.
        ADD_FAILURE() << "no button for control " << static_cast<int>(id);
        return {};
    }

    TouchControls controls;
};

TEST_F(TouchControlsTest, theStickSitsLowerLeftAndTheButtonsLowerRightInsideTheScreen) {
    EXPECT_LT(stickCentre().x, kScreen.x / 2);
    EXPECT_GT(stickCentre().y, kScreen.y / 2);
    EXPECT_GE(stickCentre().x - stickRadius(), 0.0f);
    EXPECT_LE(stickCentre().y + stickRadius(), kScreen.y);
    for (const auto& button : controls.buttons()) {
        SCOPED_TRACE(button.label);
        EXPECT_GT(button.area.centre.x, kScreen.x / 2);
        EXPECT_LE(button.area.centre.x + button.area.radius, kScreen.x);
        EXPECT_LE(button.area.centre.y + button.area.radius, kScreen.y);
        EXPECT_FALSE(button.area.contains(stickCentre()));
    }
    // Screen y grows downwards, so the larger y is the lower button.
    EXPECT_GT(buttonCentre(ControlId::Action1).y,
              buttonCentre(ControlId::Action4).y); // Action1 at the bottom
}

TEST_F(TouchControlsTest, theStickFollowsItsPointerWithYUpAndStaysWithinOne) {
    // Touching the exact centre claims the stick yet leaves it at zero.
    EXPECT_TRUE(controls.pointerDown(3, stickCentre()));
    EXPECT_EQ(controls.stick(), Vec2());
    // A second finger on the stick is not taken from the first.
    EXPECT_FALSE(controls.pointerDown(4, stickCentre()));

    EXPECT_TRUE(controls.pointerMove(3, stickCentre() + Vec2(stickRadius() * 0.5f, 0.0f)));
    EXPECT_NEAR(controls.stick().x, 0.5f, 1e-5f);
    // Screen y is flipped for the stick: a quarter radius less in y reads as +0.25.
    controls.pointerMove(3, stickCentre() - Vec2(0.0f, stickRadius() * 0.25f)); // up the screen
    EXPECT_NEAR(controls.stick().y, 0.25f, 1e-5f);
    // The offset (3, 4) is five radii long. It is scaled back to length one, keeping its
    // direction, which gives (0.6, 0.8), and the flip makes y -0.8.
    controls.pointerMove(3, stickCentre() + Vec2(stickRadius() * 3.0f, stickRadius() * 4.0f));
    EXPECT_NEAR(controls.stick().x, 0.6f, 1e-5f);
    EXPECT_NEAR(controls.stick().y, -0.8f, 1e-5f);
    // The drawn knob is held to the rim as well, not just the value.
    EXPECT_NEAR((controls.knobCentre() - stickCentre()).length(), stickRadius(), 1e-3f);

    EXPECT_TRUE(controls.pointerUp(3));
    EXPECT_EQ(controls.stick(), Vec2());
}

TEST_F(TouchControlsTest, aButtonStaysPressedUntilItsPointerLifts) {
    EXPECT_TRUE(controls.pointerDown(1, buttonCentre(ControlId::Action2)));
    EXPECT_TRUE(controls.isPressed(ControlId::Action2));
    EXPECT_FALSE(controls.isPressed(ControlId::Action1));
    // Sliding off the button does not release it, and the same finger must not start to steer the
    // stick.
    controls.pointerMove(1, {640.0f, 100.0f});
    EXPECT_TRUE(controls.isPressed(ControlId::Action2));
    EXPECT_EQ(controls.stick(), Vec2());
    EXPECT_TRUE(controls.pointerUp(1));
    EXPECT_FALSE(controls.isPressed(ControlId::Action2));
}

TEST_F(TouchControlsTest, aPressAwayFromTheControlsIsLeftToTheRest) {
    EXPECT_FALSE(controls.pointerDown(0, {640.0f, 360.0f}));
    EXPECT_FALSE(controls.holds(0));
    // Ownership is settled at the press: a pointer that went down elsewhere cannot grab the stick
    // by sliding onto it.
    EXPECT_FALSE(controls.pointerMove(0, stickCentre()));
    EXPECT_FALSE(controls.pointerUp(0));

    controls.pointerDown(5, stickCentre());
    controls.pointerDown(6, buttonCentre(ControlId::Action1));
    // Drops both held pointers without a pointerUp for either.
    controls.releaseAll();
    EXPECT_FALSE(controls.holds(5));
    EXPECT_FALSE(controls.isPressed(ControlId::Action1));
}

TEST_F(TouchControlsTest, feedingTheTouchDeviceShowsInItsNextTick) {
    TestWorld tw;
    auto& library = tw->system<engine::ControllerSystem>();

    controls.pointerDown(0, stickCentre());
    controls.pointerMove(0, stickCentre() + Vec2(stickRadius(), 0.0f));
    controls.pointerDown(1, buttonCentre(ControlId::Action1));
    // Fed under the coming tick's number, before the step that runs it, so that the press is seen
    // as new in that step.
    controls.feed(library.touchDevice(), library.tick() + 1, tw.dt);
    tw.step();

    EXPECT_NEAR(library.touchDevice().direction().x, 1.0f, 1e-5f);
    EXPECT_TRUE(library.touchDevice().action1().wasPressed());
    // Touch input also makes the touch device the active one.
    EXPECT_EQ(&library.activeDevice(), &library.touchDevice());
}

TEST_F(TouchControlsTest, aButtonShowsWhatItsPressDoesAndItsLetterOtherwise) {
    const auto labelOf = [&](ControlId control) {
        for (const auto& button : controls.buttons())
            if (button.control == control) return button.label;
        return std::string();
    };
    controls.setLabel(ControlId::Action2, "Pick up");
    EXPECT_EQ(labelOf(ControlId::Action2), "Pick up");
    EXPECT_EQ(labelOf(ControlId::Action1), "A");
    // An empty label brings the button's own letter back and does not leave it blank.
    controls.setLabel(ControlId::Action2, "");
    EXPECT_EQ(labelOf(ControlId::Action2), "B");
}

} // namespace
} // namespace veradell::test
