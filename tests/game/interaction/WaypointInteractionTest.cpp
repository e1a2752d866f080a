/*
 * Checks where the waypoint icon lands on screen, first through the static place, which is plain
 * arithmetic on a projected point, then through the component on a real camera and canvas. In the
 * second part a target is assigned, the world steps, and the icon's rectangle is read back in
 * pixels. The last cases cover switching the pointer with the component and the bounds of the
 * picture list.
 */
#include "game/interaction/WaypointInteraction.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace {

using game::WaypointInteraction;

// The icon's centre is held between half its size and the screen less that half: 24 to 1256
// across, 24 to 696 up. So {24.5, 23.5} keeps its x and has y raised to 24. Behind the camera, x
// goes fully to one edge, right when it is below the middle and left otherwise, while y is still
// just clamped: 300 stays, 900 becomes 696.
TEST(WaypointInteractionPlace, keepsTheIconOnScreenAndSendsTargetsBehindToTheEdge) {
    const Vec2 screen{1280.0f, 720.0f};
    const Vec2 half{24.0f, 24.0f};
    const struct {
        Vec3 point;
        bool behind;
        Vec2 expected;
    } cases[] = {
        {{640.0f, 360.0f, 5.0f}, false, {640.0f, 360.0f}},
        // Just inside and just outside each edge.
        {{24.5f, 23.5f, 5.0f}, false, {24.5f, 24.0f}},
        {{23.5f, 24.5f, 5.0f}, false, {24.0f, 24.5f}},
        {{1255.5f, 696.5f, 5.0f}, false, {1255.5f, 696.0f}},
        {{1256.5f, 695.5f, 5.0f}, false, {1256.0f, 695.5f}},
        // Behind: the mirrored projection's side decides, at the screen's middle.
        {{639.5f, 300.0f, -5.0f}, true, {1256.0f, 300.0f}},
        {{640.0f, 300.0f, -5.0f}, true, {24.0f, 300.0f}},
        {{-4000.0f, 900.0f, -5.0f}, true, {1256.0f, 696.0f}},
    };
    for (const auto& c : cases) {
        const Vec2 p = WaypointInteraction::place(c.point, c.behind, half, screen);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.point.x << ", " << c.point.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.point.x << ", " << c.point.y;
    }
}

TEST(WaypointInteractionPlace, anOddWidthSplitsAtItsIntegerHalf) {
    // Here 640.5 is not left of the middle, so the icon goes to the left edge, where its half
    // width puts the centre at 10.
    const Vec2 p = WaypointInteraction::place({640.5f, 100.0f, -1.0f}, true, {10.0f, 10.0f}, {1281.0f, 720.0f});
    EXPECT_FLOAT_EQ(p.x, 10.0f);
}

// A camera at the origin looking down +z, the pointer on a 1280 x 720 canvas.
class WaypointWorld : public ::testing::Test {
protected:
    WaypointWorld() {
        world.service<DeviceInfo>().setScreenSize(1280, 720);
        SceneObject& lens = world.createObject("Main Camera");
        lens.setTag("MainCamera");
        lens.addComponent<Camera>();
        marker = &lens.addComponent<WaypointInteraction>();

        SceneObject& canvas = world.createObject("Canvas");
        // With scaling off, canvas units are screen pixels, so the tests can expect plain pixel
        // values.
        canvas.addComponent<Canvas>().scaleWithScreenSize = false;
        SceneObject& icon = world.createObject("Pointer", &canvas.transform());
        rect = &icon.addComponent<RectTransform>();
        // Half of 48 is the 24 that sets the edge positions 24 and 1256 below.
        rect->sizeDelta = {48.0f, 48.0f};
        marker->img = icon.addComponent<Image>();
        marker->pointer = icon;
        marker->Images = {Sprite::fromTexture(nullptr), Sprite::fromTexture(nullptr)};

        targetObject = &world.createObject("Target");
        tw.step();
    }

    // The icon's centre, y up from the bottom as the camera counts.
    Vec2 iconCentre() {
        const UiRect r = rect->screenRect({1280.0f, 720.0f});
        return {r.center().x, 720.0f - r.center().y};
    }

    // tw has to stay ahead of world, which is bound to it during member initialisation.
    TestWorld tw;
    World& world = tw.world();
    WaypointInteraction* marker = nullptr;
    RectTransform* rect = nullptr;
    SceneObject* targetObject = nullptr;
};

TEST_F(WaypointWorld, enablingShowsThePointerAndDisablingHidesIt) {
    marker->setEnabled(false);
    EXPECT_FALSE(marker->pointer->activeSelf());
    marker->setEnabled(true);
    EXPECT_TRUE(marker->pointer->activeSelf());
}

TEST_F(WaypointWorld, theIconFollowsATargetInFrontWithItsOffset) {
    // The offset of one unit up cancels the target's height of -1, so the point projected is {0,
    // 0, 10}, on the camera's axis, and lands at the screen's centre.
    targetObject->transform().setPosition({0.0f, -1.0f, 10.0f});
    marker->target = targetObject->transform();
    marker->offset = {0.0f, 1.0f, 0.0f};
    tw.step();
    EXPECT_NEAR(iconCentre().x, 640.0f, 0.01f);
    EXPECT_NEAR(iconCentre().y, 360.0f, 0.01f);
}

TEST_F(WaypointWorld, aTargetBehindTheCameraSitsAtTheOppositeEdge) {
    // Behind and to the left: its mirrored projection lands right of the middle.
    targetObject->transform().setPosition({-3.0f, 0.0f, -10.0f});
    marker->target = targetObject->transform();
    tw.step();
    EXPECT_NEAR(iconCentre().x, 24.0f, 0.01f);
    // The target's position is read again on the step, so moving it is enough to swap the edge.
    targetObject->transform().setPosition({3.0f, 0.0f, -10.0f});
    tw.step();
    EXPECT_NEAR(iconCentre().x, 1256.0f, 0.01f);
}

TEST_F(WaypointWorld, aPictureOutsideTheListChangesNothing) {
    marker->setPicture(1);
    // Two pictures make 0 and 1 valid; 2 is one past the end.
    marker->setPicture(2);
    marker->setPicture(-1);
    EXPECT_EQ(marker->picture(), 1);
    EXPECT_EQ(marker->img->sprite, marker->Images[1]);
}

} // namespace
} // namespace veradell::test
