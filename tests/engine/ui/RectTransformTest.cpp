/*
 * Checks how anchors, pivot, position and size turn into a rectangle on the screen, first for
 * single widgets, then for nested and scaled ones. Anchored positions count upward, while screen
 * rectangles measure y downward from the top edge. Sizes are in canvas units, which equal pixels
 * on a 1280 by 720 screen.
 */
#include "UiFixture.h"

#include <ostream>

namespace veradell::test {

using namespace engine;

namespace {

// One layout and the rectangle it should give on a 1280 by 720 screen; the text names the case
// when it fails.
struct LayoutCase {
    const char* what;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    UiRect screen;
};

// GoogleTest finds this by argument lookup, so it must stay in LayoutCase's namespace. Failures
// then show the case's name instead of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, screenRectFollowsAnchorsPivotAndPosition) {
    const LayoutCase& c = GetParam();
    RectTransform& rect = widget("Widget", canvas(), c.anchoredPosition, c.sizeDelta);
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    EXPECT_EQ(rect.screenRect({1280.0f, 720.0f}), c.screen) << c.what;
}

// Centred: x = (1280 - 200) / 2 = 540 and y = (720 - 100) / 2 = 310; moving up by 50 lowers y to
// 260. The lower-left case sits 20 above the bottom, so its top is 720 - 20 - 50 = 650. Between
// stretched anchors sizeDelta is added to the parent's size: 1280 - 40 = 1240.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        LayoutCase{"moved right and up",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 50},
                   {200, 100},
                   {640, 260, 200, 100}},
        LayoutCase{"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 650, 100, 50}},
        LayoutCase{
            "upper-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 10, 100, 50}},
        LayoutCase{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
        LayoutCase{"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 0, 1280, 80}},
        LayoutCase{
            "stretched, pivot shifts the offset", {0, 0}, {1, 1}, {0, 0}, {30, 0}, {-100, 0}, {30, 0, 1180, 720}}));

TEST_F(RectLayoutTest, aNestedWidgetIsPlacedInsideItsParent) {
    SceneObject& root = canvas();
    RectTransform& panel = widget("Panel", root, {0, 0}, {400, 200});
    // Anchor and pivot are both the lower-right corner. The panel ends at x = 840 and y = 460, so
    // the widget ends at 835 and 455 and starts 50 before each.
    RectTransform& corner = widget("Corner", panel.object(), {-5, 5}, {50, 50}, {1, 0});
    corner.pivot = {1, 0};
    EXPECT_EQ(panel.screenRect({1280, 720}), (UiRect{440, 260, 400, 200}));
    EXPECT_EQ(corner.screenRect({1280, 720}), (UiRect{785, 405, 50, 50}));

    // Stretched over the panel and 20 smaller each way, which leaves a margin of 10 on every side.
    RectTransform& fill = widget("Fill", panel.object(), {0, 0}, {-20, -20});
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    EXPECT_EQ(fill.screenRect({1280, 720}), (UiRect{450, 270, 380, 180}));
}

TEST_F(RectLayoutTest, theCanvasScalesItsUnitsToTheScreen) {
    SceneObject& root = canvas();
    RectTransform& panel = widget("Panel", root, {0, 0}, {400, 200});
    RectTransform& corner = widget("Corner", panel.object(), {-5, 5}, {50, 50}, {1, 0});
    corner.pivot = {1, 0};
    // Twice the screen doubles each canvas unit, offsets included: the panel's right edge is at
    // 1680, minus 10 for the offset and 100 for the width gives 1570.
    EXPECT_EQ(corner.screenRect({2560, 1440}), (UiRect{1570, 810, 100, 100}));

    Canvas& scaler = *root.getComponent<Canvas>();
    const Vec2 tall{1280, 2880}; // width says 1, height says 4
    EXPECT_FLOAT_EQ(scaler.scaleFactor(tall), 1.0f);
    scaler.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(scaler.scaleFactor(tall), 4.0f);
    // Halfway between 1 and 4 gives 2, not 2.5: the two ratios are mixed by their logarithms, so
    // doubling one and halving the other cancel out.
    scaler.matchWidthOrHeight = 0.5f;
    EXPECT_FLOAT_EQ(scaler.scaleFactor(tall), 2.0f);
    scaler.scaleWithScreenSize = false;
    EXPECT_FLOAT_EQ(scaler.scaleFactor(tall), 1.0f);
}

TEST_F(RectLayoutTest, setSizeKeepsTheAnchorsAndSetScreenPositionMovesThePivot) {
    SceneObject& root = canvas();
    RectTransform& panel = widget("Panel", root, {0, 0}, {400, 200});
    RectTransform& fill = widget("Fill", panel.object(), {0, 0}, {0, 0});
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    // The parent is 400 by 200 and the anchors span it, so a size of 100 by 50 is stored as the
    // differences -300 and -150.
    fill.setSize(100, 50);
    EXPECT_EQ(fill.sizeDelta, (Vec2{-300, -150}));
    EXPECT_FLOAT_EQ(fill.width(), 100.0f);
    EXPECT_FLOAT_EQ(fill.height(), 50.0f);

    RectTransform& marker = widget("Marker", panel.object(), {0, 0}, {20, 20}, {0, 1});
    // The marker hangs on the panel's upper-left corner, so its anchored position has to be worked
    // back from the screen point. Its pivot is its centre, which therefore lands on that point.
    marker.setScreenPosition({100, 80});
    EXPECT_EQ(marker.screenRect({1280, 720}).center(), (Vec2{100, 80}));
}

} // namespace
} // namespace veradell::test
