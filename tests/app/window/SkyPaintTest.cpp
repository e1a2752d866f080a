/*
 * Checks the colours and fog that skyPaint hands over, with a SkySystem to read from and without
 * one.
 */
#include "app/window/SkyPaint.h"
#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"
#include "support/TestWorld.h"

#include "../../engine/math/MathExpect.h"

#include <gtest/gtest.h>

namespace veradell::test {

TEST(SkyPaint, withoutASkyTheSceneKeepsItsClearDayAndHasNoFog) {
    // Null is a valid argument and selects the built-in clear day.
    const app::SkyPaint paint = app::skyPaint(nullptr);
    EXPECT_EQ(paint.fogDensity, 0.0f);
    EXPECT_NEAR(paint.zenith.b, 0.836f, 1e-3f);
    EXPECT_NEAR(paint.horizon.r, 0.6945f, 1e-3f);
    EXPECT_NEAR(paint.skyAmbient.g, 0.5f, 1e-6f);
    EXPECT_NEAR(paint.groundAmbient.r, 0.26f, 1e-3f);
    EXPECT_NEAR(paint.groundAmbient.g, 0.25f, 1e-3f);
    EXPECT_NEAR(paint.groundAmbient.b, 0.232f, 1e-3f);
    // The colour below the horizon is derived: the horizon's green times 0.8.
    EXPECT_NEAR(paint.below.g, 0.8f * paint.horizon.g, 1e-6f);
}

TEST(SkyPaint, aSkyPaintsItsOwnColoursAndFog) {
    TestWorld tw;
    auto& sky = tw->createObject("Sky").addComponent<SkySystem>();
    ASSERT_TRUE(sky.setTime(0, 0, 0));
    const app::SkyPaint paint = app::skyPaint(&sky);
    // Exact comparison is right here, as the values are passed on without arithmetic.
    EXPECT_EQ(paint.zenith, sky.skyTopColor());
    EXPECT_EQ(paint.horizon, sky.skyHorizonColor());
    EXPECT_EQ(paint.fog, sky.fogColor());
    EXPECT_EQ(paint.skyAmbient, sky.ambientColor());
    EXPECT_EQ(paint.fogDensity, sky.fogDensity());
    EXPECT_GT(paint.fogDensity, 0.0f);
    // The ground's ambient light is not the sky's own: it must come out darker, at least in green.
    EXPECT_LT(paint.groundAmbient.g, paint.skyAmbient.g);
}

} // namespace veradell::test
