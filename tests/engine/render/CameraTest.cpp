/*
 * Checks which camera counts as main and how points travel between world, viewport and screen
 * space. Screen points start at the lower-left corner, and their z is the distance along the
 * camera's forward axis. The known-value table fixes the mapping, and the round-trip test then
 * checks the inverse and the rays against it.
 */
#include "RenderFixture.h"

#include "../math/MathExpect.h"
#include "engine/math/Math.h"

namespace veradell::test {

using namespace engine;

namespace {

using CameraTest = RenderFixture;

constexpr float kAspect = 1280.0f / 720.0f; // the device's default screen

// Cameras are switched off one by one, so each step reveals the next choice: tagged, then the
// other tagged one, then the untagged one, then null. An inactive object rules its camera out just
// as a disabled camera does.
TEST_F(CameraTest, mainIsTheFirstEnabledTaggedCameraElseTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = camera("First");
    Camera& tagged = camera("Tagged");
    Camera& alsoTagged = camera("AlsoTagged");
    tagged.object().setTag("MainCamera");
    alsoTagged.object().setTag("MainCamera");

    EXPECT_EQ(Camera::main(), &tagged);
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(), &alsoTagged);
    alsoTagged.object().setActive(false);
    EXPECT_EQ(Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// One row of the table: the camera's pose, a world point and the screen point expected for it.
struct ScreenCase {
    const char* what;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    Vec3 world;
    Vec3 screen;
};

TEST_F(CameraTest, worldToScreenPointPlacesKnownPoints) {
    const ScreenCase cases[] = {
        {"centre", false, {}, {}, {0, 0, 10}, {640, 360, 10}},
        {"top edge", false, {}, {}, {0, 10, 10}, {640, 720, 10}},
        {"bottom-left corner", false, {}, {}, {-10 * kAspect, -10, 10}, {0, 0, 10}},
        {"right edge nearer", false, {}, {}, {5 * kAspect, 0, 5}, {1280, 360, 5}},
        {"turned and moved: centre", false, {1, 2, 3}, {0, 90, 0}, {11, 2, 3}, {640, 360, 10}},
        {"turned and moved: its right is world -z",
         false,
         {1, 2, 3},
         {0, 90, 0},
         {11, 2, 3 - 10 * kAspect},
         {1280, 360, 10}},
        {"behind reads a negative distance", false, {1, 2, 3}, {0, 90, 0}, {-4, 2, 3}, {640, 360, -5}},
        {"orthographic bottom-right", true, {}, {}, {5 * kAspect, -5, 3}, {1280, 0, 3}},
        {"orthographic ignores distance", true, {0, 0, -7}, {}, {0, 5, 50}, {640, 720, 57}},
    };
    Camera& cam = camera("Eye");
    // At 90 degrees the half height of the view equals the distance, so y = 10 at z = 10 lies on
    // the top edge, 720. The orthographic rows don't use this angle; their half height is 5 at
    // every distance.
    cam.fieldOfView = 90.0f;
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        cam.orthographic = c.orthographic;
        cam.transform().setPositionAndRotation(c.position, Quat::euler(c.euler));
        EXPECT_TRUE(near(cam.worldToScreenPoint(c.world), c.screen, 1e-3f));
    }
}

TEST_F(CameraTest, viewportPointsAndScreenRaysAgreeWithWorldToScreen) {
    Camera& cam = camera("Eye", {2, 1, -4}, Quat::euler(20, 35, 0));
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        cam.orthographic = orthographic;
        // The z values are distances from the camera. Even the smallest, 0.5, lies beyond the near
        // plane, so the ray to the point runs forward.
        for (Vec3 viewport : {Vec3(0.5f, 0.5f, 3), Vec3(0.1f, 0.9f, 12), Vec3(1, 0, 0.5f)}) {
            const Vec3 world = cam.viewportToWorldPoint(viewport);
            EXPECT_TRUE(near(cam.worldToViewportPoint(world), viewport, 1e-4f));

            const Vec3 screen = cam.worldToScreenPoint(world);
            const Ray ray = cam.screenPointToRay(screen);
            // The ray starts on the near plane and not at the camera, so its origin is nearClip
            // away along the forward axis.
            EXPECT_NEAR(Vec3::dot(ray.origin - cam.transform().position(), cam.transform().forward()), cam.nearClip,
                        1e-4f);
            const Vec3 toPoint = world - ray.origin;
            EXPECT_TRUE(near(ray.direction, toPoint.normalized(), 1e-4f));
        }
    }
}

TEST_F(CameraTest, aTargetTextureGivesThePixelSizeAndAspectUnlessTheAspectIsSet) {
    Camera& cam = camera("Eye");
    EXPECT_FLOAT_EQ(cam.aspect(), kAspect);
    // The texture replaces the screen as the source of size: 256 / 128 gives aspect 2, and the
    // view's centre moves to (128, 64).
    cam.targetTexture = std::make_shared<RenderTexture>(256, 128, 16, "Mirror");
    EXPECT_EQ(cam.pixelWidth(), 256);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    EXPECT_TRUE(near(cam.worldToScreenPoint({0, 0, 5}), {128, 64, 5}, 1e-3f));

    cam.setAspect(1.0f);
    // The horizontal scale is the vertical one divided by the aspect, so an aspect of 1 makes both
    // equal.
    EXPECT_FLOAT_EQ(cam.projectionMatrix()(0, 0), cam.projectionMatrix()(1, 1));
    cam.resetAspect();
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
}

} // namespace
} // namespace veradell::test
