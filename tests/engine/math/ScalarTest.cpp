/*
 * Pins the scalar helpers of engine::math to literal results, from wrapping and interpolation to
 * damped motion. Pure functions are checked one call at a time, often from a table whose rows
 * share one assertion and print a label or input on failure. smoothDamp differs: it reads and
 * writes the caller's velocity, so its tests hand the same variable back in on each frame and
 * check it along with the value.
 */
#include "engine/math/Scalar.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace veradell::test {

using namespace engine::math;

TEST(MathScalar, epsilonIsTheSmallestPositiveFloat) {
    EXPECT_EQ(kEpsilon, std::numeric_limits<float>::denorm_min());
    // Where the processor treats denormals as zero, the equality above could still hold as zero
    // against zero; this check would not.
    EXPECT_GT(kEpsilon, 0.0f);
}

TEST(MathScalar, wrappingFunctionsMatchHandComputedValues) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    // fmodSigned takes the sign of its first argument, while repeat lands in 0 up to but excluding
    // the length. deltaAngle takes the short way round, and a half turn comes out as +180. Results
    // are not wrapped: lerpAngle(350, 10, 0.5) is 350 + 20 * 0.5 = 360. A moveTowardsAngle that
    // can reach its target returns the target as given, 10 and not 370.
    const std::vector<Case> cases = {
        {"fmodSigned(-5, 3)", fmodSigned(-5.0f, 3.0f), -2.0f},
        {"fmodSigned(5, 3)", fmodSigned(5.0f, 3.0f), 2.0f},
        {"fmodSigned(5, -3)", fmodSigned(5.0f, -3.0f), 2.0f},
        {"repeat(-1, 3)", repeat(-1.0f, 3.0f), 2.0f},
        {"repeat(7, 3)", repeat(7.0f, 3.0f), 1.0f},
        {"repeat(3, 3)", repeat(3.0f, 3.0f), 0.0f},
        {"pingPong(4, 3)", pingPong(4.0f, 3.0f), 2.0f},
        {"pingPong(7, 3)", pingPong(7.0f, 3.0f), 1.0f},
        {"pingPong(-1, 3)", pingPong(-1.0f, 3.0f), 1.0f},
        {"deltaAngle(10, 350)", deltaAngle(10.0f, 350.0f), -20.0f},
        {"deltaAngle(350, 10)", deltaAngle(350.0f, 10.0f), 20.0f},
        {"deltaAngle(0, 540)", deltaAngle(0.0f, 540.0f), 180.0f},
        {"lerpAngle(350, 10, 0.5)", lerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"lerpAngle(350, 10, 2)", lerpAngle(350.0f, 10.0f, 2.0f), 370.0f},
        {"moveTowardsAngle(350, 10, 5)", moveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"moveTowardsAngle(350, 10, 30)", moveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
}

TEST(MathScalar, interpolationClampsItsFraction) {
    EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(inverseLerp(2.0f, 4.0f, 10.0f), 1.0f);
    // Equal ends leave a range of zero to divide by; the agreed answer is 0, not NaN.
    EXPECT_EQ(inverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_EQ(moveTowards(1.0f, 5.0f, 1.5f), 2.5f);
    EXPECT_EQ(moveTowards(1.0f, -5.0f, 1.5f), -0.5f);
    EXPECT_EQ(moveTowards(1.0f, 2.0f, 1.5f), 2.0f);
}

TEST(MathScalar, roundingSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        float rounded;
    };
    // 0.49999997 is the float just below one half; adding 0.5 to it rounds up to 1, so a floor(x +
    // 0.5) would wrongly give 1. The row for -0.5 accepts either zero, since -0 equals 0.
    const std::vector<Case> cases = {
        {0.5f, 0.0f},        {1.5f, 2.0f},
        {2.5f, 2.0f},        {3.5f, 4.0f},
        {-0.5f, 0.0f},       {-1.5f, -2.0f},
        {-2.5f, -2.0f},      {2.4f, 2.0f},
        {2.6f, 3.0f},        {-2.6f, -3.0f},
        {0.0f, 0.0f},        {7.0f, 7.0f},
        {0.49999997f, 0.0f}, {16777216.0f, 16777216.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
        EXPECT_EQ(roundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
    }
    EXPECT_EQ(floorToInt(-1.5f), -2);
    EXPECT_EQ(ceilToInt(-1.5f), -1);
    EXPECT_EQ(floorToInt(2.0f), 2);
}

TEST(MathScalar, approximatelyAllowsOnlyFloatNoise) {
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(approximately(1.0f, 1.00001f));
    // The tolerance grows with the operands: 0.5 passes at a million, though 0.00001 is refused at
    // 1.
    EXPECT_TRUE(approximately(1000000.0f, 1000000.5f));
    EXPECT_TRUE(approximately(0.0f, kEpsilon));
    EXPECT_FALSE(approximately(0.0f, 1e-30f));
}

TEST(MathScalar, signCountsZeroAsPositive) {
    EXPECT_EQ(sign(0.0f), 1.0f);
    EXPECT_EQ(sign(-0.0f), 1.0f);
    EXPECT_EQ(sign(3.0f), 1.0f);
    EXPECT_EQ(sign(-3.0f), -1.0f);
}

TEST(MathScalar, smoothDampConvergesWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int frame = 0; frame < 300; ++frame) {
        value = smoothDamp(value, 10.0f, velocity, 0.3f, kInfinity, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        ASSERT_GE(value, previous) << "frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
}

TEST(MathScalar, smoothDampStopsAtTheTargetInsteadOfSwingingPast) {
    // Heading for the target far too fast: one step would carry it to about 8.2.
    float velocity = 100.0f;
    EXPECT_EQ(smoothDamp(0.0f, 1.0f, velocity, 1.0f, kInfinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathScalar, smoothDampKeepsToItsSpeedLimit) {
    float value = 0.0f;
    float velocity = 0.0f;
    // One second at 2 units per second can cover at most 2.
    for (int frame = 0; frame < 60; ++frame) value = smoothDamp(value, 100.0f, velocity, 0.5f, 2.0f, 1.0f / 60.0f);
    EXPECT_GT(value, 1.0f);
    EXPECT_LE(value, 2.0f);
}

TEST(MathScalar, smoothDampWithNoElapsedTimeStaysPut) {
    float velocity = 0.0f;
    EXPECT_EQ(smoothDamp(3.0f, 3.0f, velocity, 0.3f, kInfinity, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
    // A NaN from dividing by the zero time step would fail these equalities.
    EXPECT_EQ(smoothDamp(2.0f, 3.0f, velocity, 0.3f, kInfinity, 0.0f), 2.0f);
}

} // namespace veradell::test
