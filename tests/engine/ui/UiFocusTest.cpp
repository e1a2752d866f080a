/*
 * Drives the keyboard-style focus of the UI system over one fixed menu of seven buttons. The
 * fixture builds the menu and records each object announced by the global selected event, and the
 * tests then select, move, clear and submit through the same UiFocus object. They compare the
 * current selection with that record, which shows both where the focus ended and what was
 * announced on the way.
 */
#include "UiFixture.h"

#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFocus.h"

#include <ostream>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// A menu laid out like this (canvas units, y up from the centre):
//
//        Up (0, 200)
//   Left (-300, 0)   Centre (0, 0)   Near (160, 40)   Far (500, 0)
//        Down (0, -150)   Aside (150, -150)
class UiFocusTest : public UiFixture {
protected:
    // The listener is added after the buttons exist but before a test selects anything, so heard
    // starts empty and holds each announcement in order.
    UiFocusTest() {
        SceneObject& menu = canvas("Menu");
        for (const auto& [name, position] : std::vector<std::pair<std::string, Vec2>>{{"Centre", {0, 0}},
                                                                                      {"Up", {0, 200}},
                                                                                      {"Left", {-300, 0}},
                                                                                      {"Near", {160, 40}},
                                                                                      {"Far", {500, 0}},
                                                                                      {"Down", {0, -150}},
                                                                                      {"Aside", {150, -150}}})
            button(name, menu, position);
        focus().selected.addListener([this](SceneObject& object) { heard.push_back(object.name()); });
    }

    UiFocus& focus() { return ui().focus(); }
    // The path lookup is dereferenced unchecked, so the name has to be one of the objects created
    // under Menu.
    SceneObject& named(const std::string& name) { return *world.findPath("/Menu/" + name); }
    std::string current() { return focus().currentSelection() ? focus().currentSelection()->name() : "none"; }

    std::vector<std::string> heard;
};

// Selecting the widget that already has the focus is silent, so two calls count once. Clearing the
// selection in between makes the next select a real change, and the count goes to 2.
TEST_F(UiFocusTest, selectingRaisesTheWidgetsAndTheGlobalEventOnce) {
    int onSelect = 0;
    named("Up").getComponent<Button>()->onSelect.addListener([&] { ++onSelect; });
    focus().select(named("Up"));
    focus().select(named("Up"));
    EXPECT_EQ(onSelect, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Up"}));
    EXPECT_EQ(current(), "Up");
    EXPECT_EQ(named("Up").getComponent<Button>()->state(), SelectionState::Selected);

    focus().clearSelection();
    EXPECT_EQ(current(), "none");
    focus().select(named("Up"));
    EXPECT_EQ(onSelect, 2);
}

struct MoveCase {
    const char* from;
    Vec2 direction;
    const char* to;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.from << " towards (" << c.direction.x << ", " << c.direction.y << ")";
}

class UiMoveFocusTest : public UiFocusTest, public ::testing::WithParamInterface<MoveCase> {};

// Starting from a fresh selection, the move has to end on the expected name. When nothing lies
// that way, as from Left to the left, the selection stays where it was.
TEST_P(UiMoveFocusTest, moveFocusPicksTheNearestWidgetThatWay) {
    const MoveCase& c = GetParam();
    focus().select(named(c.from));
    focus().moveFocus(c.direction);
    EXPECT_EQ(current(), c.to) << c.from << " " << c.direction.x << "," << c.direction.y;
}

// Distance and direction both count: from Centre to the right, Near at (160, 40) beats Far at
// (500, 0) although Far lies exactly on the axis.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiMoveFocusTest,
    ::testing::Values(MoveCase{"Centre", Vec2::up(), "Up"}, MoveCase{"Centre", Vec2::down(), "Down"},
                      MoveCase{"Centre", Vec2::left(), "Left"}, MoveCase{"Centre", Vec2::right(), "Near"},
                      MoveCase{"Near", Vec2::right(), "Far"}, MoveCase{"Down", Vec2::right(), "Aside"},
                      MoveCase{"Left", Vec2::left(), "Left"}, MoveCase{"Up", Vec2::up(), "Up"}));

// With Near not interactable and Far inactive, Aside at (150, -150) is the one usable widget with
// any rightward offset from Centre, since Up and Down both have x = 0.
TEST_F(UiFocusTest, moveFocusSkipsWidgetsThatCannotBeOperatedAndHonoursExplicitNeighbours) {
    named("Near").getComponent<Button>()->interactable = false;
    named("Far").setActive(false);
    focus().select(named("Centre"));
    EXPECT_TRUE(focus().moveFocus(Vec2::right()));
    EXPECT_EQ(current(), "Aside");

    focus().select(named("Centre"));
    // Aside would still be the geometric answer here, so ending on Down proves that the explicit
    // neighbour is consulted first.
    named("Centre").getComponent<Button>()->selectOnRight = named("Down").getComponent<Button>();
    EXPECT_TRUE(focus().moveFocus(Vec2::right()));
    EXPECT_EQ(current(), "Down");
}

// The widget's own onSelect runs before the global event. Its handler moves the focus to Up, so by
// the time Centre would be announced it is no longer selected, and heard contains Up alone.
TEST_F(UiFocusTest, aSelectHandlerThatMovesTheFocusOnLeavesTheEventsInOrder) {
    named("Centre").getComponent<Button>()->onSelect.addListener([this] { focus().select(named("Up")); });
    focus().select(named("Centre"));
    EXPECT_EQ(current(), "Up");
    EXPECT_EQ(heard, (std::vector<std::string>{"Up"}));
}

// Without a selection there is no point to measure from, so the direction is ignored: moving down
// still lands on Left. Until a first selection is set, the move reports false.
TEST_F(UiFocusTest, withNothingSelectedAMoveGoesToTheFirstSelected) {
    EXPECT_FALSE(focus().moveFocus(Vec2::down()));
    focus().setFirstSelected(&named("Left"));
    EXPECT_TRUE(focus().moveFocus(Vec2::down()));
    EXPECT_EQ(current(), "Left");
    EXPECT_EQ(&Ui::focus(), &focus());
}

TEST_F(UiFocusTest, submitOperatesTheFocusedButtonOrToggle) {
    int clicks = 0;
    named("Centre").getComponent<Button>()->onClick.binding = [&] { ++clicks; };
    EXPECT_FALSE(focus().submit());
    focus().select(named("Centre"));
    EXPECT_TRUE(focus().submit());
    EXPECT_EQ(clicks, 1);

    // The toggle is created under Menu, the parent of Centre, and starts switched on, so one
    // submit leaves it off.
    auto& toggle = widget("Sound", named("Centre").transform().parent()->object(), {0, -300}, {40, 40})
                       .object()
                       .addComponent<Toggle>();
    focus().select(toggle.object());
    EXPECT_TRUE(focus().submit());
    EXPECT_FALSE(toggle.isOn());
}

} // namespace
} // namespace veradell::test
