/*
 * Covers two components that adapt the menus to the device in use. One looks at the device kind
 * during a step, reports it to a text and the log, and on a television hides the on-screen
 * controls and selects hardware input. The other sits on a button and gives it the focus when its
 * panel opens.
 */
#include "engine/ui/UiFixture.h"

#include "engine/input/VirtualInput.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Text.h"
#include "game/input/DetecGamePad.h"
#include "game/input/UISystemSelector.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using game::DetecGamePad;
using game::UISystemSelector;

class MenuNavigationTest : public UiFixture {};

TEST_F(MenuNavigationTest, aTelevisionHidesTheOnScreenControlsAndSwitchesToHardwareInput) {
    struct Case {
        DeviceKind kind;
        const char* message;
        bool television;
    };
    for (const Case c : {Case{DeviceKind::Tv, "This is an AndroidTV device", true},
                         Case{DeviceKind::Phone, "This is NOT an AndroidTV device", false},
                         Case{DeviceKind::Desktop, "This is NOT an AndroidTV device", false}}) {
        SCOPED_TRACE(c.message);
        world.service<DeviceInfo>().setKind(c.kind);
        // Put back for each case, because the television case runs first and leaves the method at
        // hardware, which would fail the phone case.
        world.system<VirtualInputSystem>().setActiveInputMethod(InputMethod::Touch);
        SceneObject& controls = canvas("CanvasControls");
        auto& result = world.createObject("Result").addComponent<Text>();
        auto& detector = world.createObject("DetecGamePad").addComponent<DetecGamePad>();
        detector.texto = result;
        detector.canvascontrolles = controls;
        tw.step();
        EXPECT_TRUE(tw.log().contains(c.message));
        EXPECT_EQ(result.text, c.message);
        EXPECT_EQ(detector.isTelevision, c.television);
        EXPECT_EQ(controls.activeSelf(), !c.television);
        EXPECT_EQ(world.system<VirtualInputSystem>().activeInputMethod(),
                  c.television ? InputMethod::Hardware : InputMethod::Touch);
        // Phone and desktop log the same message, so without clearing, the desktop check could
        // pass on the phone's entry.
        tw.log().clear();
    }
}

TEST_F(MenuNavigationTest, anOpeningPanelFocusesItsElementAndOneAlreadyFirstOnlySaysSo) {
    SceneObject& menu = canvas();
    Button& other = button("Other", menu, {0, 100});
    SceneObject& panel = widget("Panel", menu, {0, 0}, {400, 300}).object();
    Button& play = button("Play", panel, {0, 0});
    // Closed before the selector is added, so that the opening below is the first time it becomes
    // active.
    panel.setActive(false);
    auto& selector = play.object().addComponent<UISystemSelector>();
    selector.setEnabled(false);
    ui().focus().select(other.object());

    panel.setActive(true);
    tw.step();
    EXPECT_EQ(ui().focus().firstSelected(), &play.object()) << "a disabled selector enables itself";
    EXPECT_EQ(ui().focus().currentSelection(), &play.object());
    EXPECT_FALSE(tw.log().contains("Is already selected"));

    // Moves the selection away while the play button stays registered as first, which is the state
    // the second opening must leave alone.
    ui().focus().select(other.object());
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_TRUE(tw.log().contains("Is already selected"));
    EXPECT_EQ(ui().focus().currentSelection(), &other.object()) << "the selection is left alone";
}

} // namespace
} // namespace veradell::test
