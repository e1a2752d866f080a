/*
 * Operates the individual widgets directly and checks their values, events and log messages. The
 * first tests cover the click event, which runs one binding and then its listeners, including
 * handlers that replace themselves or throw. The next ones cover clicks that are refused with a
 * logged reason. The last cover sliders, toggles and scroll views, where a change notifies and
 * setting the same value again does not.
 */
#include "UiFixture.h"

#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

using WidgetTest = UiFixture;

// The binding is a separate slot from the listener list, so removing listeners leaves it in place.
// Taking out the second listener by its token keeps the order of the others.
TEST_F(WidgetTest, clickCallsTheBindingThenTheListenersAndRemoveAllKeepsTheBinding) {
    Button& play = button("Play", canvas(), {0, 0});
    std::vector<std::string> calls;
    play.onClick.binding = [&] { calls.push_back("binding"); };
    play.onClick.addListener([&] { calls.push_back("first"); });
    const ListenerToken second = play.onClick.addListener([&] { calls.push_back("second"); });
    play.onClick.addListener([&] { calls.push_back("third"); });

    EXPECT_TRUE(play.click());
    EXPECT_EQ(calls, (std::vector<std::string>{"binding", "first", "second", "third"}));

    calls.clear();
    play.onClick.removeListener(second);
    play.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"binding", "first", "third"}));

    calls.clear();
    play.onClick.removeAllListeners();
    play.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"binding"}));
}

TEST_F(WidgetTest, aBindingOrListenerThatReplacesItselfWhileRunningFinishesItsCall) {
    Button& play = button("Play", canvas(), {0, 0});
    std::vector<std::string> calls;
    // Forty characters exceed the usual small-string buffer, so the captured text lives on the
    // heap. If the running handler were destroyed by its own replacement, the later read of the
    // name would touch freed memory instead of happening to work.
    const std::string bindingName(40, 'b');
    // The assignment overwrites the very function that is executing, and the captured name is read
    // after it on purpose.
    play.onClick.binding = [&, bindingName] {
        play.onClick.binding = [&] { calls.push_back("next binding"); };
        calls.push_back(bindingName);
    };
    const std::string listenerName(40, 'l');
    // Listeners added during a call wait for the next one: the first click records the two long
    // names, and the second click records the two replacements.
    play.onClick.addListener([&, listenerName] {
        play.onClick.removeAllListeners();
        play.onClick.addListener([&] { calls.push_back("next listener"); });
        calls.push_back(listenerName);
    });

    play.click();
    play.click();
    EXPECT_EQ(calls, (std::vector<std::string>{bindingName, listenerName, "next binding", "next listener"}));
}

// The binding throws before any listener runs, so a count of 1 shows that each handler is guarded
// on its own. The click still counts as done.
TEST_F(WidgetTest, aThrowingListenerIsLoggedAndTheOthersStillRun) {
    Button& play = button("Play", canvas(), {0, 0});
    int later = 0;
    play.onClick.binding = [] { throw std::runtime_error("boom"); };
    play.onClick.addListener([&] { ++later; });
    EXPECT_TRUE(play.click());
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(world.log().contains("boom"));
}

TEST_F(WidgetTest, aCopiedButtonKeepsItsBindingButNotItsListeners) {
    Button& play = button("Play", canvas(), {0, 0});
    int bound = 0;
    int listened = 0;
    play.onClick.binding = [&] { ++bound; };
    play.onClick.addListener([&] { ++listened; });
    SceneObject& copy = world.instantiate(play.object());
    // The copy has to be activated before the click, because an inactive button refuses clicks and
    // the binding count would stay at 0.
    world.flushActivations();
    copy.getComponent<Button>()->click();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(listened, 0);
}

// The reason is the exact tail of the logged message, after the path of the button.
struct RefusedClick {
    const char* what;
    void (*disable)(Button&);
    const char* reason;
};

void PrintTo(const RefusedClick& c, std::ostream* os) { *os << c.what; }

class RefusedClickTest : public UiFixture, public ::testing::WithParamInterface<RefusedClick> {};

// Tries the direct call, the UI system's click and the pointer, since each route could skip the
// check. Both a binding and a listener are attached, so either one running would spoil the count
// of 0.
TEST_P(RefusedClickTest, aButtonThatCannotBeOperatedIgnoresClicks) {
    const RefusedClick& c = GetParam();
    Button& play = button("Play", canvas("Menu"), {0, 0});
    int calls = 0;
    play.onClick.binding = [&] { ++calls; };
    play.onClick.addListener([&] { ++calls; });
    c.disable(play);

    EXPECT_FALSE(play.click()) << c.what;
    EXPECT_FALSE(ui().click(play.object())) << c.what;
    EXPECT_EQ(ui().pointerDown({640, 360}), nullptr) << c.what;
    EXPECT_FALSE(ui().pointerUp({640, 360})) << c.what;
    EXPECT_EQ(calls, 0) << c.what;
    EXPECT_TRUE(world.log().containsExactly(std::string("Cannot click /Menu/Play: ") + c.reason)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedClickTest,
    ::testing::Values(
        RefusedClick{"not interactable", [](Button& b) { b.interactable = false; }, "it is not interactable"},
        RefusedClick{"object inactive", [](Button& b) { b.object().setActive(false); }, "it is not active and enabled"},
        RefusedClick{"button disabled", [](Button& b) { b.setEnabled(false); }, "it is not active and enabled"}));

// Failures are reported by a false result and a log line that carries the path, not by an
// exception. The click on Play at the end shows that the path form works when the object exists.
TEST_F(WidgetTest, clickingAnObjectWithoutAButtonOrAnUnknownPathIsAnError) {
    SceneObject& root = canvas("Menu");
    RectTransform& label = widget("Title", root, {0, 0}, {100, 20});
    EXPECT_FALSE(Ui::click(label.object()));
    EXPECT_TRUE(world.log().containsExactly("Cannot click /Menu/Title: it has no button or toggle"));
    EXPECT_FALSE(Ui::click("/Menu/Missing"));
    EXPECT_TRUE(world.log().containsExactly("Cannot click /Menu/Missing: there is no such object"));

    Button& play = button("Play", root, {0, 0});
    int calls = 0;
    play.onClick.binding = [&] { ++calls; };
    EXPECT_TRUE(Ui::click("/Menu/Play"));
    EXPECT_EQ(calls, 1);
}

// With whole numbers on, 3.6 becomes 4 and is heard, 4.2 rounds to the same 4 and is not. Then 25
// is held at 10 and -3 at 0, while the 7 is set silently. Lowering the maximum to 2 moves the
// value from 7 to 2, which is heard again.
TEST_F(WidgetTest, aSliderClampsAndNotifiesOnlyWhenTheValueChanges) {
    auto& slider = widget("Quality", canvas(), {0, 0}, {200, 20}).object().addComponent<Slider>();
    std::vector<float> heard;
    slider.onValueChanged.binding = [&](float v) { heard.push_back(v); };
    slider.setMaxValue(10.0f);
    slider.setWholeNumbers(true);

    slider.setValue(3.6f);
    slider.setValue(4.2f); // rounds to the same 4
    slider.setValue(25.0f);
    slider.setValue(-3.0f);
    slider.setValueWithoutNotify(7.0f);
    EXPECT_FLOAT_EQ(slider.value(), 7.0f);
    slider.setMaxValue(2.0f); // re-clamps, and says so
    EXPECT_EQ(heard, (std::vector<float>{4.0f, 10.0f, 0.0f, 2.0f}));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);
}

// A new toggle is on, so setting it on is silent. Off and the flip back on are the two changes
// heard; the silent set leaves it off, and the refused flip neither changes nor announces
// anything.
TEST_F(WidgetTest, aToggleNotifiesChangesAndTheUsersFlipNeedsItInteractable) {
    auto& toggle = widget("Shadows", canvas(), {0, 0}, {40, 40}).object().addComponent<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged.binding = [&](bool on) { heard.push_back(on); };
    toggle.setIsOn(true); // already on
    toggle.setIsOn(false);
    EXPECT_TRUE(toggle.toggle());
    toggle.setIsOnWithoutNotify(false);
    toggle.interactable = false;
    EXPECT_FALSE(toggle.toggle());
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    toggle.interactable = true;
    EXPECT_TRUE(ui().click(toggle.object()));
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(WidgetTest, aScrollViewMovesItsContentByTheNormalisedPosition) {
    RectTransform& view = widget("Credits", canvas(), {0, 0}, {200, 100});
    RectTransform& content = widget("Content", view.object(), {0, 0}, {1000, 300}, {0, 1});
    // Anchor and pivot both sit at the top left, so anchoredPosition reads directly as the offset
    // of the content from the top left corner of the view.
    content.pivot = {0, 1};
    auto& scroll = view.object().addComponent<ScrollView>();
    scroll.content = content;

    // The content can travel 1000 - 200 = 800 units across and 300 - 100 = 200 down. Half of the
    // width shifts it by -400, and vertical 0 means the bottom end, which lifts it by the full
    // 200.
    scroll.setHorizontalNormalizedPosition(0.5f);
    scroll.setVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(content.anchoredPosition, (Vec2{-400, 200}));
    scroll.setHorizontalNormalizedPosition(3.0f);
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, -800.0f);

    // Without the limit, positions outside 0 to 1 are kept: -0.5 * -800 gives 400.
    scroll.unrestricted = true;
    scroll.setHorizontalNormalizedPosition(-0.5f);
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), -0.5f);
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, 400.0f) << "the content stands off to the right";
}

} // namespace
} // namespace veradell::test
