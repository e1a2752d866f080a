/*
 * Sends pointer presses, drags and releases in screen pixels to the UI system and checks which
 * widget receives them. Widgets are placed in canvas units from the screen centre, while the
 * pointer counts from the top left with y running down, so canvas (x, y) is screen (640 + x, 360 -
 * y). A press picks the target and remembers it, and the release decides whether that becomes a
 * click.
 */
#include "UiFixture.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace veradell::test {

using namespace engine;

namespace {

using UiPointerTest = UiFixture;

// Screen centre, where every widget below is placed.
constexpr Vec2 kMiddle{640, 360};

// Popup is created before Hud, so it cannot win merely by being the later canvas. Both buttons
// cover the screen centre, which leaves the sorting order to decide.
TEST_F(UiPointerTest, theCanvasWithTheHigherSortingOrderTakesThePointer) {
    SceneObject& popup = canvas("Popup", 5);
    SceneObject& hud = canvas("Hud", 0);
    Button& ok = button("Ok", popup, {0, 0});
    Button& jump = button("Jump", hud, {0, 0});
    int okClicks = 0;
    int jumpClicks = 0;
    ok.onClick.binding = [&] { ++okClicks; };
    jump.onClick.binding = [&] { ++jumpClicks; };

    EXPECT_EQ(ui().pointerDown(kMiddle), &ok.object());
    EXPECT_TRUE(ui().pointerUp(kMiddle));
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(ui().focus().currentSelection(), &ok.object());

    // An inactive canvas drops out of both the hit test and the draw order, so the same point now
    // reaches Jump.
    popup.setActive(false);
    ui().pointerDown(kMiddle);
    ui().pointerUp(kMiddle);
    EXPECT_EQ(jumpClicks, 1);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(ui().canvasesInDrawOrder(), (std::vector<Canvas*>{hud.getComponent<Canvas>()}));
}

TEST_F(UiPointerTest, laterSiblingsCoverEarlierOnesAndAPlainPanelBlocksTheButtonsBelow) {
    SceneObject& menu = canvas("Menu");
    Button& under = button("Under", menu, {0, 0});
    // Buttons are 100 wide, so Under spans x 590 to 690 and Over spans 610 to 710. They share the
    // centre, and x = 600 belongs to Under alone.
    Button& over = button("Over", menu, {20, 0});
    EXPECT_EQ(ui().pointerDown(kMiddle), &over.object());
    ui().pointerUp(kMiddle);
    EXPECT_EQ(ui().pointerDown({600, 360}), &under.object()); // left of Over
    ui().pointerUp({600, 360});

    // The panel is the last sibling and covers both buttons. It has nothing to operate, so hitTest
    // reports it while pointerDown returns null instead of falling through to Over.
    RectTransform& panel = widget("Panel", menu, {0, 0}, {400, 400});
    auto& shade = panel.object().addComponent<Image>();
    EXPECT_EQ(ui().hitTest(kMiddle), &panel.object());
    EXPECT_EQ(ui().pointerDown(kMiddle), nullptr);
    shade.raycastTarget = false;
    EXPECT_EQ(ui().pointerDown(kMiddle), &over.object());
}

// The label lies on top of the button and takes the hit, and the press is then passed up to its
// parent. The release at (700, 370) need not match the press point: the button spans 540 to 740 by
// 330 to 390.
TEST_F(UiPointerTest, aPressOnAButtonsLabelReachesTheButtonAndClicksOnlyWhenReleasedOverIt) {
    Button& play = button("Play", canvas("Menu"), {0, 0}, {200, 60});
    RectTransform& label = widget("Label", play.object(), {0, 0}, {180, 40});
    label.object().addComponent<Text>().text = "Play";
    int clicks = 0;
    play.onClick.binding = [&] { ++clicks; };

    EXPECT_EQ(ui().pointerDown(kMiddle), &play.object());
    EXPECT_EQ(play.state(), SelectionState::Pressed);
    EXPECT_FALSE(ui().pointerUp({10, 10}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui().pressed(), nullptr);

    ui().pointerDown(kMiddle);
    EXPECT_TRUE(ui().pointerUp({700, 370}));
    EXPECT_EQ(clicks, 1);
}

// With a maximum of 10, a press at 590 gives (590 - 540) / 200 * 10 = 2.5. The drag to 1000 lies
// beyond the track and is held at 10, and the release there is no click.
TEST_F(UiPointerTest, aSliderFollowsThePointerAndATogglFlipsOnClick) {
    SceneObject& menu = canvas("Menu");
    auto& volume = widget("Volume", menu, {0, 0}, {200, 20}).object();
    volume.addComponent<Image>();
    auto& slider = volume.addComponent<Slider>();
    slider.setMaxValue(10.0f);

    ui().pointerDown({590, 360}); // a quarter across 540..740
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    ui().pointerDrag({1000, 360});
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    EXPECT_FALSE(ui().pointerUp({1000, 360}));

    auto& box = widget("Shadows", menu, {0, 200}, {40, 40}).object();
    box.addComponent<Image>();
    auto& toggle = box.addComponent<Toggle>();
    ui().pointerDown({640, 160});
    EXPECT_TRUE(ui().pointerUp({640, 160}));
    EXPECT_FALSE(toggle.isOn());
}

// Pressing also selects, and the select handler runs in the middle of pointerDown. The press has
// to check the widget again afterwards, or the slider would jump to the pointer and stay pressed.
TEST_F(UiPointerTest, aWidgetSwitchedOffByItsOwnSelectHandlerIsNotPressed) {
    struct Case {
        const char* name;
        void (*switchOff)(Slider&);
    };
    const Case cases[] = {
        {"made not interactable", [](Slider& s) { s.interactable = false; }},
        {"deactivated", [](Slider& s) { s.object().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& menu = canvas("Menu");
        auto& volume = widget("Volume", menu, {0, 0}, {200, 20}).object();
        volume.addComponent<Image>();
        auto& slider = volume.addComponent<Slider>();
        slider.onSelect.addListener([&slider, &c] { c.switchOff(slider); });

        ui().pointerDown({590, 360});
        EXPECT_FLOAT_EQ(slider.value(), 0.0f);
        EXPECT_EQ(ui().pressed(), nullptr);
        // The next case builds another Menu at the same place, so this one has to be gone before
        // its press.
        world.destroy(menu);
        world.frame(0.0f);
    }
}

} // namespace
} // namespace veradell::test
