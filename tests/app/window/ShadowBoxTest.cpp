/*
 * Tests the matrix that fits a directional light's shadow map around the view. fitShadowBox takes
 * the camera, the light direction, a reach and a resolution, and the tests push world points
 * through the result to see where they land in clip space. They cover the extent of the box, its
 * steadiness while the camera creeps, and a light pointing straight down.
 */
#include "app/window/ShadowBox.h"

#include "engine/math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// The box is 40 m wide over 1024 texels, so a texel is about 0.04 m.
constexpr float kDistance = 40.0f;
constexpr int kResolution = 1024;

bool insideClip(Vec3 p) { return std::abs(p.x) <= 1.0f && std::abs(p.y) <= 1.0f && std::abs(p.z) <= 1.0f; }

TEST(ShadowBox, theBoxCoversTheGroundAheadOfTheCameraAndTheCastersTowardsTheLight) {
    const Vec3 eye{10.0f, 2.0f, -5.0f};
    const Vec3 forward = Vec3{0.0f, -0.3f, 1.0f}.normalized();
    const Vec3 light = Vec3{0.3f, -1.0f, 0.2f}.normalized();
    const Mat4 box = app::fitShadowBox(eye, forward, light, kDistance, kResolution);

    // The box is centred half the reach ahead of the camera, here 20 m.
    const Vec3 focus = eye + forward * (kDistance * 0.5f);
    // Rebuilds the light's own axes, so that the cases can step sideways, upwards and along the
    // light from the focus.
    const Quat axes = Quat::lookRotation(light, Vec3::up());
    const Vec3 across = axes * Vec3::right();
    const Vec3 upward = axes * Vec3::up();
    struct Case {
        std::string what;
        Vec3 point;
        bool inside;
    };
    // Cases sit 0.1 m either side of a border, more than two texels, so snapping to texels cannot
    // change their outcome. Towards the light the border is farther out by kShadowCasterReach.
    const float half = kDistance * 0.5f;
    const std::vector<Case> cases = {
        {"the focus", focus, true},
        {"a player ahead of the camera", eye + forward * 3.0f, true},
        {"just inside the right side", focus + across * (half - 0.1f), true},
        {"just past the right side", focus + across * (half + 0.1f), false},
        {"just inside the bottom side", focus - upward * (half - 0.1f), true},
        {"just past the bottom side", focus - upward * (half + 0.1f), false},
        {"a caster far up towards the light", focus - light * (half + app::kShadowCasterReach - 0.1f), true},
        {"past the casters' reach", focus - light * (half + app::kShadowCasterReach + 0.1f), false},
        {"just above the far side", focus + light * (half - 0.1f), true},
        {"below the far side", focus + light * (half + 0.1f), false},
    };
    for (const Case& c : cases) EXPECT_EQ(insideClip(box.multiplyPoint(c.point)), c.inside) << c.what;
}

TEST(ShadowBox, theBoxMovesInWholeTexelsAsTheCameraCreeps) {
    const Vec3 forward = Vec3::forward();
    const Vec3 light = Vec3{-0.4f, -1.0f, 0.5f}.normalized();
    const Vec3 mark{3.0f, 0.0f, 12.0f};
    const Vec3 start =
        app::fitShadowBox({0.0f, 2.0f, 0.0f}, forward, light, kDistance, kResolution).multiplyPoint(mark);
    bool moved = false;
    for (int step = 1; step <= 12; ++step) {
        const Vec3 eye{0.013f * static_cast<float>(step), 2.0f, 0.007f * static_cast<float>(step)};
        const Vec3 now = app::fitShadowBox(eye, forward, light, kDistance, kResolution).multiplyPoint(mark);
        // Clip space is 2 wide, so a shift times 1024 / 2 is in texels. A fraction here would make
        // shadow edges shimmer as the camera moves.
        for (float shift : {(now.x - start.x) * kResolution * 0.5f, (now.y - start.y) * kResolution * 0.5f}) {
            EXPECT_NEAR(shift, std::round(shift), 0.02f) << "step " << step;
            moved = moved || std::abs(shift) > 0.5f;
        }
    }
    // A box that never moved would pass the whole-texel check too, so this makes sure that at
    // least one step was taken.
    EXPECT_TRUE(moved) << "the box followed the camera";
}

// The light is parallel to the usual up vector here, which leaves a look rotation without a
// defined sideways axis.
TEST(ShadowBox, aSunStraightOverheadStillGivesAMap) {
    const Vec3 eye{1.0f, 5.0f, 1.0f};
    const Mat4 box = app::fitShadowBox(eye, Vec3::forward(), Vec3::down(), kDistance, kResolution);
    const Vec3 focus = box.multiplyPoint(eye + Vec3::forward() * (kDistance * 0.5f));
    // Not exactly zero, because snapping may shift the centre; 0.01 allows about five texels.
    EXPECT_NEAR(focus.x, 0.0f, 0.01f);
    EXPECT_NEAR(focus.y, 0.0f, 0.01f);
    EXPECT_TRUE(insideClip(box.multiplyPoint({1.0f, 0.0f, 5.0f})));
}

} // namespace
} // namespace veradell::test
