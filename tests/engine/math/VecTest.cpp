/*
 * Checks the engine's vector types, mostly Vec3 with spot checks of Vec2 and Vec4, against results
 * worked out by hand. Cases whose result goes through roots or trigonometry tend to use near() or
 * a float tolerance, the others plain equality. Many checks sit on degenerate input, such as zero
 * vectors, opposite directions and steps longer than the way left, where a plain formula would
 * divide by zero or overshoot. As in the scalar tests, smoothDamp carries its velocity from call
 * to call.
 */
#include "MathExpect.h"

#include <stdexcept>
#include <vector>

namespace veradell::test {

using namespace engine;

TEST(MathVec3, normalizedIsZeroUpToLengthOneHundredThousandth) {
    // A length of 1e-5 still counts as zero and 2e-5 does not, so the limit itself belongs to the
    // zero side.
    EXPECT_EQ(Vec3(1e-5f, 0.0f, 0.0f).normalized(), Vec3::zero());
    EXPECT_EQ(Vec3(0.0f, -2e-5f, 0.0f).normalized(), Vec3::down());
    EXPECT_TRUE(near(Vec3(3.0f, 0.0f, 4.0f).normalized(), Vec3(0.6f, 0.0f, 0.8f)));
    Vec3 v(0.0f, 0.0f, 5.0f);
    v.normalize();
    EXPECT_EQ(v, Vec3::forward());
    EXPECT_EQ(Vec2(1e-5f, 0.0f).normalized(), Vec2::zero());
    EXPECT_EQ(Vec2(2e-5f, 0.0f).normalized(), Vec2::right());
}

TEST(MathVec3, operatorsWorkComponentwise) {
    Vec3 a(1.0f, 2.0f, 3.0f);
    Vec3 b(4.0f, -5.0f, 6.0f);
    EXPECT_EQ(a + b, Vec3(5.0f, -3.0f, 9.0f));
    EXPECT_EQ(a - b, Vec3(-3.0f, 7.0f, -3.0f));
    EXPECT_EQ(-a, Vec3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(a * 2.0f, 2.0f * a);
    EXPECT_EQ(b / 2.0f, Vec3(2.0f, -2.5f, 3.0f));
    // Adding b and taking a away leaves b, and the small whole numbers survive the factor of 3
    // without rounding. The later a[2] check also shows that c was a copy.
    Vec3 c = a;
    c += b;
    c -= a;
    c *= 3.0f;
    c /= 3.0f;
    EXPECT_EQ(c, b);
    EXPECT_NE(a, b);
    c[1] = 9.0f;
    EXPECT_EQ(c[1], 9.0f);
    EXPECT_EQ(a[2], 3.0f);
    // Indexing is checked at both ends: one past the last component throws, and so does a negative
    // index.
    EXPECT_THROW(a[3], std::out_of_range);
    EXPECT_THROW(Vec2()[-1], std::out_of_range);
    EXPECT_THROW(Vec4()[4], std::out_of_range);
}

TEST(MathVec3, crossFollowsTheLeftHandedAxes) {
    // The operands go round in the order right, up, forward; swapping a pair would negate the
    // result.
    EXPECT_EQ(Vec3::cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(Vec3::cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(Vec3::cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_EQ(Vec3::dot(Vec3(1.0f, 2.0f, 3.0f), Vec3(4.0f, 5.0f, 6.0f)), 32.0f);
}

TEST(MathVec3, anglesAreInDegreesAndSignedAboutTheAxis) {
    EXPECT_FLOAT_EQ(Vec3::angle(Vec3::forward(), Vec3::right()), 90.0f);
    EXPECT_FLOAT_EQ(Vec3::angle(Vec3::forward(), Vec3(0.0f, 1.0f, 1.0f)), 45.0f);
    EXPECT_FLOAT_EQ(Vec3::angle(Vec3::forward(), Vec3::back()), 180.0f);
    // A zero vector has no direction, so its angle is defined as 0.
    EXPECT_EQ(Vec3::angle(Vec3::zero(), Vec3::up()), 0.0f);
    // The cosine of 0.1 degrees is only about 1.5e-6 below 1, so an arccosine of a float cosine
    // can be off by nearly 0.001 degrees, far beyond this tolerance.
    EXPECT_NEAR(Vec3::angle(Vec3::forward(), Vec3(0.0f, 0.001745328f, 1.0f)), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(Vec3::signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vec3::signedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f);
    EXPECT_FLOAT_EQ(Vec2::angle(Vec2::up(), Vec2(1.0f, 1.0f)), 45.0f);
}

TEST(MathVec3, projectionsAndReflectionSplitAlongTheNormal) {
    Vec3 v(3.0f, 4.0f, 5.0f);
    // The normal need not have unit length: the dot product 8 over the squared length 4 gives 2,
    // and 2 * (0, 2, 0) is (0, 4, 0).
    EXPECT_EQ(Vec3::project(v, Vec3(0.0f, 2.0f, 0.0f)), Vec3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vec3::project(v, Vec3::zero()), Vec3::zero());
    EXPECT_EQ(Vec3::projectOnPlane(v, Vec3::up()), Vec3(3.0f, 0.0f, 5.0f));
    EXPECT_EQ(Vec3::reflect(Vec3(1.0f, -1.0f, 0.0f), Vec3::up()), Vec3(1.0f, 1.0f, 0.0f));
}

TEST(MathVec3, lengthLimitsAndSteps) {
    EXPECT_TRUE(near(Vec3::clampMagnitude(Vec3(0.0f, 3.0f, 4.0f), 1.0f), Vec3(0.0f, 0.6f, 0.8f)));
    EXPECT_EQ(Vec3::clampMagnitude(Vec3(0.0f, 0.3f, 0.4f), 1.0f), Vec3(0.0f, 0.3f, 0.4f));
    EXPECT_EQ(Vec3::moveTowards(Vec3::zero(), Vec3(0.0f, 0.0f, 10.0f), 3.0f), Vec3(0.0f, 0.0f, 3.0f));
    // The step of 3 is longer than the 2 left, so the result is the target and not a point beyond
    // it.
    EXPECT_EQ(Vec3::moveTowards(Vec3::zero(), Vec3(0.0f, 0.0f, 2.0f), 3.0f), Vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(Vec2::moveTowards(Vec2::zero(), Vec2(0.0f, 10.0f), 3.0f), Vec2(0.0f, 3.0f));
    EXPECT_FLOAT_EQ(Vec3::distance(Vec3::one(), Vec3(1.0f, 4.0f, 5.0f)), 5.0f);
    EXPECT_FLOAT_EQ(Vec2::distance(Vec2::zero(), Vec2(3.0f, 4.0f)), 5.0f);
    EXPECT_EQ(Vec3::scale(Vec3(1.0f, 2.0f, 3.0f), Vec3(2.0f, 3.0f, -1.0f)), Vec3(2.0f, 6.0f, -3.0f));
    EXPECT_EQ(Vec3::min(Vec3(1.0f, 5.0f, -2.0f), Vec3(3.0f, 0.0f, 4.0f)), Vec3(1.0f, 0.0f, -2.0f));
    EXPECT_EQ(Vec3::max(Vec3(1.0f, 5.0f, -2.0f), Vec3(3.0f, 0.0f, 4.0f)), Vec3(3.0f, 5.0f, 4.0f));
}

TEST(MathVec3, lerpClampsItsFractionAndUnclampedDoesNot) {
    Vec3 a(0.0f, 0.0f, 0.0f);
    Vec3 b(2.0f, 4.0f, 6.0f);
    EXPECT_EQ(Vec3::lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vec3::lerp(a, b, 0.5f), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vec3::lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vec3::lerpUnclamped(a, b, 2.0f), Vec3(4.0f, 8.0f, 12.0f));
    EXPECT_EQ(Vec2::lerp(Vec2::zero(), Vec2::one(), 3.0f), Vec2::one());
    EXPECT_EQ(Vec4::lerp(Vec4::zero(), Vec4::one(), -2.0f), Vec4::zero());
    EXPECT_EQ(Vec4::lerp(Vec4::zero(), Vec4(2.0f, 2.0f, 2.0f, 2.0f), 0.5f), Vec4::one());
    EXPECT_EQ(Vec4::dot(Vec4(1.0f, 2.0f, 3.0f, 4.0f), Vec4::one()), 10.0f);
}

TEST(MathVec3, slerpTurnsTheDirectionAndBlendsTheLength) {
    Vec3 from(0.0f, 0.0f, 1.0f);
    Vec3 to(3.0f, 0.0f, 0.0f);
    float s = std::sqrt(0.5f);
    // Direction and length blend apart: halfway is 45 degrees between the axes, with the length
    // midway between 1 and 3.
    EXPECT_TRUE(near(Vec3::slerp(from, to, 0.5f), Vec3(s, 0.0f, s) * 2.0f));
    EXPECT_TRUE(near(Vec3::slerp(from, to, -1.0f), from));
    EXPECT_TRUE(near(Vec3::slerp(from, to, 2.0f), to));
    // Opposite directions still turn (through the side) rather than shrink through zero.
    Vec3 halfway = Vec3::slerp(Vec3::forward(), Vec3::back(), 0.5f);
    // A straight blend of opposite unit vectors would be zero here. Full length and a right angle
    // to the start prove a quarter turn, without fixing which side it goes through.
    EXPECT_NEAR(halfway.length(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3::dot(halfway, Vec3::forward()), 0.0f, 1e-5f);
    // With no direction to turn from, the result points along the other vector and only the length
    // blends, (0 + 3) / 2 = 1.5.
    EXPECT_TRUE(near(Vec3::slerp(Vec3::zero(), to, 0.5f), Vec3(1.5f, 0.0f, 0.0f)));
}

TEST(MathVec3, smoothDampConvergesWithoutOvershoot) {
    Vec3 target(3.0f, -4.0f, 12.0f);
    Vec3 position;
    Vec3 velocity;
    float previousDistance = Vec3::distance(position, target);
    for (int frame = 0; frame < 300; ++frame) {
        position = Vec3::smoothDamp(position, target, velocity, 0.25f, math::kInfinity, 1.0f / 60.0f);
        float distance = Vec3::distance(position, target);
        // Distance alone would let a step pass the target and end nearer on the far side; the dot
        // product below rules that out.
        ASSERT_LE(distance, previousDistance) << "frame " << frame;
        // Still on the starting side of the target.
        ASSERT_LE(Vec3::dot(position - target, target), 1e-4f) << "frame " << frame;
        previousDistance = distance;
    }
    EXPECT_TRUE(near(position, target, 1e-3f));

    // At 100 units per second a step of 0.1 s would shoot past a target 1 away; it must land on
    // the target and clear the velocity.
    Vec3 fast(0.0f, 0.0f, 100.0f);
    EXPECT_EQ(Vec3::smoothDamp(Vec3::zero(), Vec3::forward(), fast, 1.0f, math::kInfinity, 0.1f), Vec3::forward());
    EXPECT_EQ(fast, Vec3::zero());
}

TEST(MathVec3, perpendicularIsAtRightAnglesAndPrefersUp) {
    EXPECT_EQ(Vec3::perpendicular(Vec3::forward()), Vec3::up());
    // Up has no part at right angles to itself, so another axis has to stand in.
    EXPECT_EQ(Vec3::perpendicular(Vec3::up()), Vec3::right());
    Vec3 v(1.0f, 2.0f, 3.0f);
    Vec3 p = Vec3::perpendicular(v);
    EXPECT_NEAR(Vec3::dot(p, v), 0.0f, 1e-5f);
    EXPECT_NEAR(p.length(), 1.0f, 1e-5f);
    EXPECT_GT(p.y, 0.0f);
}

} // namespace veradell::test
