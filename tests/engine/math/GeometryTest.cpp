/*
 * Checks boxes, planes, rays and the view frustum with values small enough to work out by hand.
 * Boxes are given as a centre and half sizes, and planes as a normal with either a point or a
 * distance. The frustum tests share one camera, whose matrix product is turned into six
 * inward-facing planes, and then ask whether points and boxes lie within them.
 */
#include "MathExpect.h"

#include <vector>

namespace veradell::test {

using namespace engine;

TEST(MathBounds, minMaxContainsAndIntersectCountTheFaces) {
    // The second argument is the half size, so x runs from 1 - 1 = 0 to 1 + 1 = 2 and size() is
    // twice that argument.
    Bounds box(Vec3(1.0f, 2.0f, 3.0f), Vec3(1.0f, 1.0f, 2.0f));
    EXPECT_EQ(box.min(), Vec3(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.max(), Vec3(2.0f, 3.0f, 5.0f));
    EXPECT_EQ(box.size(), Vec3(2.0f, 2.0f, 4.0f));
    EXPECT_TRUE(box.contains(Vec3(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(box.contains(Vec3(2.0f, 3.0f, 5.0f)));
    EXPECT_FALSE(box.contains(Vec3(2.1f, 2.0f, 3.0f)));

    // This box starts at x = 2, exactly where the first one ends, and touching counts. The next
    // one starts at 2.5 and leaves a gap.
    EXPECT_TRUE(box.intersects(Bounds(Vec3(3.0f, 2.0f, 3.0f), Vec3::one())));
    EXPECT_FALSE(box.intersects(Bounds(Vec3(3.5f, 2.0f, 3.0f), Vec3::one())));
    EXPECT_TRUE(box.intersects(Bounds(Vec3(1.0f, 2.0f, 3.0f), Vec3(0.1f, 0.1f, 0.1f))));
}

TEST(MathBounds, encapsulateGrowsJustEnough) {
    Bounds box = Bounds::fromMinMax(Vec3::zero(), Vec3::one());
    box.encapsulate(Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(box.max(), Vec3::one());
    // Each axis grows on its own: x only downwards, z only upwards, and y not at all since 0.5 is
    // already inside.
    box.encapsulate(Vec3(-1.0f, 0.5f, 3.0f));
    EXPECT_EQ(box.min(), Vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.max(), Vec3(1.0f, 1.0f, 3.0f));
    box.encapsulate(Bounds(Vec3(0.0f, 5.0f, 0.0f), Vec3::one()));
    EXPECT_EQ(box.max(), Vec3(1.0f, 6.0f, 3.0f));
}

TEST(MathPlane, distancesAreSignedAlongTheNormal) {
    // The normal is brought to length 1 first, and the distance is then minus the dot product of
    // normal and point: -(1 * 1) = -1. A point at height 4 is therefore 4 - 1 = 3 above the plane.
    Plane ground(Vec3(0.0f, 2.0f, 0.0f), Vec3(5.0f, 1.0f, -3.0f));
    EXPECT_EQ(ground.normal, Vec3::up());
    EXPECT_EQ(ground.distance, -1.0f);
    EXPECT_EQ(ground.getDistanceToPoint(Vec3(0.0f, 4.0f, 0.0f)), 3.0f);
    EXPECT_EQ(ground.getDistanceToPoint(Vec3(9.0f, -1.0f, 9.0f)), -2.0f);
    EXPECT_TRUE(ground.getSide(Vec3(0.0f, 4.0f, 0.0f)));
    // With this constructor the normal is normalised but the given distance is kept as it is, not
    // divided by 3.
    EXPECT_EQ(Plane(Vec3(0.0f, 0.0f, 3.0f), 2.0f).getDistanceToPoint(Vec3::zero()), 2.0f);
}

TEST(MathPlane, raycastReportsWhereTheRayCrosses) {
    Plane ground(Vec3::up(), Vec3::zero());
    float enter = -1.0f;
    // The ray's direction is normalised, so enter is a length in world units, not a multiple of
    // the vector passed in: 10 here, not 2.5. The slanted ray below falls 1 for every sqrt(2)
    // travelled.
    EXPECT_TRUE(ground.raycast(Ray(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -4.0f, 0.0f)), enter));
    EXPECT_FLOAT_EQ(enter, 10.0f);
    EXPECT_TRUE(ground.raycast(Ray(Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f, -1.0f, 0.0f)), enter));
    EXPECT_FLOAT_EQ(enter, 3.0f * std::sqrt(2.0f));

    // A miss still writes enter: a negative distance when the plane lies behind the ray, and 0
    // when the ray runs parallel to it. Callers must go by the return value.
    EXPECT_FALSE(ground.raycast(Ray(Vec3(0.0f, 10.0f, 0.0f), Vec3::up()), enter));
    EXPECT_FLOAT_EQ(enter, -10.0f);
    EXPECT_FALSE(ground.raycast(Ray(Vec3(0.0f, 10.0f, 0.0f), Vec3::right()), enter));
    EXPECT_EQ(enter, 0.0f);
}

TEST(MathRay, directionIsNormalised) {
    Ray ray(Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(ray.direction, Vec3::forward());
    EXPECT_EQ(ray.getPoint(2.0f), Vec3(1.0f, 0.0f, 2.0f));
}

namespace {

// A camera at (0, 0, -10) looking down +Z: 90 degrees high, square, from 1 to 100 ahead.
Frustum cameraFrustum() {
    Mat4 view = Mat4::lookAt(Vec3(0.0f, 0.0f, -10.0f), Vec3::zero());
    // The view matrix stands on the right because it has to be applied first. In world space the
    // near plane is at z = -9 and the far plane at z = 90.
    return Frustum(Mat4::perspective(90.0f, 1.0f, 1.0f, 100.0f) * view);
}

} // namespace

TEST(MathFrustum, planesFaceInwards) {
    Frustum frustum = cameraFrustum();
    for (const Plane& plane : frustum.planes) {
        EXPECT_GT(plane.getDistanceToPoint(Vec3::zero()), 0.0f);
        EXPECT_NEAR(plane.normal.length(), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(frustum.planes[Frustum::Near].getDistanceToPoint(Vec3::zero()), 9.0f, 1e-3f);
    EXPECT_NEAR(frustum.planes[Frustum::Far].getDistanceToPoint(Vec3::zero()), 90.0f, 1e-2f);
    // With a 90 degree view the left plane leans 45 degrees, so its inward normal points equally
    // right and ahead.
    EXPECT_TRUE(near(frustum.planes[Frustum::Left].normal, Vec3(std::sqrt(0.5f), 0.0f, std::sqrt(0.5f))));
    EXPECT_TRUE(frustum.contains(Vec3(0.0f, 0.0f, 50.0f)));
    EXPECT_FALSE(frustum.contains(Vec3(0.0f, 0.0f, -10.5f)));
}

TEST(MathFrustum, intersectsBoxesInsideOrAcrossItsPlanesOnly) {
    struct Case {
        const char* what;
        Bounds box;
        bool visible;
    };
    // At z = 0 the view is 10 wide to each side, so the box from x = -13 to -9 crosses the left
    // edge. The small box near the camera ends at z = -9.3, short of the near plane at -9. The
    // enclosing box has no corner in view, so testing corners alone would miss it.
    const std::vector<Case> cases = {
        {"ahead", {Vec3(0.0f, 0.0f, 20.0f), Vec3::one()}, true},
        {"across the near plane", {Vec3(0.0f, 0.0f, -9.5f), Vec3::one()}, true},
        {"across the far plane", {Vec3(0.0f, 0.0f, 90.0f), Vec3(1.0f, 1.0f, 5.0f)}, true},
        {"across the left edge", {Vec3(-11.0f, 0.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f)}, true},
        {"enclosing the camera", {Vec3(0.0f, 0.0f, -10.0f), Vec3(500.0f, 500.0f, 500.0f)}, true},
        {"behind the camera", {Vec3(0.0f, 0.0f, -20.0f), Vec3::one()}, false},
        {"between camera and near plane", {Vec3(0.0f, 0.0f, -9.5f), Vec3(0.2f, 0.2f, 0.2f)}, false},
        {"beyond the far plane", {Vec3(0.0f, 0.0f, 200.0f), Vec3::one()}, false},
        {"left of the view", {Vec3(-20.0f, 0.0f, 0.0f), Vec3::one()}, false},
        {"right of the view", {Vec3(20.0f, 0.0f, 0.0f), Vec3::one()}, false},
        {"above the view", {Vec3(0.0f, 30.0f, 10.0f), Vec3::one()}, false},
        {"below the view", {Vec3(0.0f, -30.0f, 10.0f), Vec3::one()}, false},
    };
    Frustum frustum = cameraFrustum();
    for (const Case& c : cases) EXPECT_EQ(frustum.intersects(c.box), c.visible) << c.what;
}

} // namespace veradell::test
