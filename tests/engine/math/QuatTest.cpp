/*
 * Checks quaternion rotations: conversion from and to Euler angles, composition, axis and
 * direction constructors, interpolation and comparison. Angles are in degrees, forward is +Z, and
 * in a product the right-hand rotation acts first. Since q and -q turn vectors alike, most results
 * are compared as rotations or by where they send an axis, not component by component. Many
 * expected values come from a quarter turn about the vertical, which takes forward to right and
 * right to back.
 */
#include "MathExpect.h"

#include <vector>

namespace veradell::test {

using namespace engine;

TEST(MathQuat, eulerAnglesReadBackWrappedIntoZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Negative angles come back with 360 added, so -10 reads as 350, and a full 360 reads as 0.
    // Different inputs can describe one rotation, which is why some outputs differ from their
    // input by more than a wrap.
    const std::vector<Case> cases = {
        {{30, 45, 60}, {30, 45, 60}},
        {{0, 0, 0}, {0, 0, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{-30, -45, 370}, {330, 315, 10}},
        {{0, 360, 0}, {0, 0, 0}},
        {{45, 200, 0}, {45, 200, 0}},
        // Past the pole x folds back and y, z turn half way round.
        {{100, 0, 0}, {80, 180, 180}},
        // At the poles y takes the whole turn about the vertical: y - z at 90, y + z at 270.
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::euler(c.in);
        Vec3 angles = q.eulerAngles();
        EXPECT_TRUE(sameEuler(angles, c.out)) << "euler" << testing::PrintToString(c.in);
        // Whatever angles are read back, building a quaternion from them has to give the same
        // rotation. This holds at the poles too, where the original y and z cannot be recovered.
        EXPECT_TRUE(sameRotation(Quat::euler(angles), q)) << "euler" << testing::PrintToString(c.in);
    }
    // At the pole y and z should come back as 0, not as noise that happens to cancel out.
    EXPECT_EQ(Quat::euler(-90.0f, 0.0f, 0.0f).eulerAngles(), Vec3(270.0f, 0.0f, 0.0f));
}

TEST(MathQuat, eulerTurnsAboutZThenXThenY) {
    struct Case {
        Vec3 euler;
        Vec3 v;
        Vec3 expected;
    };
    // The single-axis cases fix the direction of each turn, and the two-axis cases fix the order.
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},
        // forward -> (x 90) down -> (y 90) down; the other order would give right.
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},
        // up -> (x 90) forward -> (y 90) right.
        {{90, 90, 0}, Vec3::up(), Vec3::right()},
        // up -> (z 90) left -> (y 90) forward.
        {{0, 90, 90}, Vec3::up(), Vec3::forward()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Quat::euler(c.euler) * c.v, c.expected)) << "euler" << testing::PrintToString(c.euler);
    }
}

TEST(MathQuat, compositionAppliesTheRightHandSideFirst) {
    Quat yaw = Quat::euler(0.0f, 90.0f, 0.0f);
    Quat pitch = Quat::euler(90.0f, 0.0f, 0.0f);
    EXPECT_TRUE(near((yaw * pitch) * Vec3::forward(), yaw * (pitch * Vec3::forward())));
    // Pitch takes forward to down, and yaw leaves down alone. Swapped, yaw takes forward to right,
    // and pitch leaves right alone because it turns about that axis.
    EXPECT_TRUE(near((yaw * pitch) * Vec3::forward(), Vec3::down()));
    EXPECT_TRUE(near((pitch * yaw) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(sameRotation(yaw * yaw.inverse(), Quat::identity()));
}

TEST(MathQuat, angleAxisTurnsClockwiseSeenFromTheAxisTip) {
    EXPECT_TRUE(near(Quat::angleAxis(90.0f, Vec3::up()) * Vec3::forward(), Vec3::right()));
    // The axis need not have length 1. A zero axis gives no direction to turn about, so the result
    // is the identity.
    EXPECT_TRUE(near(Quat::angleAxis(90.0f, Vec3(0.0f, 5.0f, 0.0f)) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(near(Quat::angleAxis(-90.0f, Vec3::up()) * Vec3::forward(), Vec3::left()));
    EXPECT_EQ(Quat::angleAxis(45.0f, Vec3::zero()), Quat::identity());

    struct Case {
        Quat q;
        float degrees;
        Vec3 axis;
    };
    // Turns read back as at most 180 degrees, with the axis flipped where needed: 270 about up is
    // the same as 90 about down. The identity has no axis of its own and reports right.
    const std::vector<Case> cases = {
        {Quat::angleAxis(90.0f, Vec3::up()), 90.0f, Vec3::up()},
        {Quat::angleAxis(-90.0f, Vec3::up()), 90.0f, Vec3::down()},
        {Quat::angleAxis(270.0f, Vec3::up()), 90.0f, Vec3::down()},
        {Quat::angleAxis(180.0f, Vec3::forward()), 180.0f, Vec3::forward()},
        {Quat::angleAxis(30.0f, Vec3(1.0f, 1.0f, 0.0f)), 30.0f, Vec3(1.0f, 1.0f, 0.0f).normalized()},
        {Quat::identity(), 0.0f, Vec3::right()},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so an angle left unwritten would fail, even for the
        // identity's 0.
        float degrees = -1.0f;
        Vec3 axis;
        c.q.toAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.degrees, 1e-4f) << testing::PrintToString(c.q);
        EXPECT_TRUE(near(axis, c.axis)) << testing::PrintToString(c.q);
    }
}

TEST(MathQuat, lookRotationFacesTheGivenDirection) {
    EXPECT_TRUE(sameEuler(Quat::lookRotation(Vec3::right()).eulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(sameEuler(Quat::lookRotation(Vec3::back()).eulerAngles(), {0, 180, 0}));
    // Looking up by 45 degrees is a negative turn about x, read back as 315, and facing right is
    // 90 about y.
    EXPECT_TRUE(sameEuler(Quat::lookRotation(Vec3(1.0f, 1.0f, 0.0f)).eulerAngles(), {315, 90, 0}));
    // Asking for right as the up direction rolls the view by -90 about z, which reads as 270. The
    // forward vector's length of 3 plays no part.
    EXPECT_TRUE(sameEuler(Quat::lookRotation(Vec3(0.0f, 0.0f, 3.0f), Vec3::right()).eulerAngles(), {0, 0, 270}));

    Quat q = Quat::lookRotation(Vec3(2.0f, -1.0f, 3.0f), Vec3::up());
    EXPECT_TRUE(near(q.forward(), Vec3(2.0f, -1.0f, 3.0f).normalized()));
    // With a vertical up vector the right axis stays level, so there is no roll even though the
    // view points down a little.
    EXPECT_NEAR(q.right().y, 0.0f, 1e-6f);
    EXPECT_GT(q.up().y, 0.0f);
}

TEST(MathQuat, lookRotationFallsBackForZeroAndVerticalDirections) {
    EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
    // Here the direction runs along the default up vector, which therefore cannot settle the roll.
    // The result is a plain pitch with no yaw or roll.
    Quat up = Quat::lookRotation(Vec3::up());
    EXPECT_TRUE(near(up.forward(), Vec3::up()));
    EXPECT_TRUE(sameEuler(up.eulerAngles(), {270, 0, 0}));
    // A zero up vector still has to leave the requested direction intact.
    EXPECT_TRUE(near(Quat::lookRotation(Vec3::right(), Vec3::zero()).forward(), Vec3::right()));
}

TEST(MathQuat, fromToRotationTakesTheShortestTurn) {
    struct Case {
        Vec3 from;
        Vec3 to;
    };
    // Lengths differ on purpose, since only directions count. Opposite vectors are the hard cases:
    // their cross product is zero, so it offers no axis and another one has to be chosen.
    const std::vector<Case> cases = {
        {Vec3::forward(), Vec3::right()},
        {Vec3::up(), Vec3(1.0f, 1.0f, 1.0f)},
        {Vec3(2.0f, 0.0f, 0.0f), Vec3(0.0f, -3.0f, 0.0f)},
        {Vec3(0.0f, 0.0f, 5.0f), Vec3(0.0f, 0.0f, 2.0f)},
        {Vec3::forward(), Vec3::back()},
        {Vec3::right(), Vec3::left()},
        {Vec3::up(), Vec3::down()},
        {Vec3(1.0f, 2.0f, 3.0f), Vec3(-1.0f, -2.0f, -3.0f)},
    };
    for (const Case& c : cases) {
        Quat q = Quat::fromToRotation(c.from, c.to);
        std::string what = testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to);
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized())) << what;
        // The turn must be no larger than the angle between the two vectors. This rules out a
        // rotation that reaches the target but adds a twist about it.
        EXPECT_NEAR(Quat::angle(Quat::identity(), q), Vec3::angle(c.from, c.to), 1e-3f) << what;
    }
    // A level direction turned round stays upright.
    EXPECT_TRUE(near(Quat::fromToRotation(Vec3::forward(), Vec3::back()).up(), Vec3::up()));
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(MathQuat, slerpAndLerpClampTheirFraction) {
    Quat a = Quat::identity();
    Quat b = Quat::euler(0.0f, 90.0f, 0.0f);
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, -1.0f), a));
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, 2.0f), b));
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, 0.5f), Quat::euler(0.0f, 45.0f, 0.0f)));
    // Unclamped fractions carry the turn on: 2 * 90 = 180, and -1 gives -90.
    EXPECT_TRUE(sameRotation(Quat::slerpUnclamped(a, b, 2.0f), Quat::euler(0.0f, 180.0f, 0.0f)));
    EXPECT_TRUE(sameRotation(Quat::slerpUnclamped(a, b, -1.0f), Quat::euler(0.0f, -90.0f, 0.0f)));

    EXPECT_TRUE(sameRotation(Quat::lerp(a, b, -1.0f), a));
    EXPECT_TRUE(sameRotation(Quat::lerp(a, b, 2.0f), b));
    Quat half = Quat::lerp(a, b, 0.5f);
    // A plain average of the two would have a length of about 0.92, so lerp has to normalise its
    // result. The rotation check below also relies on unit length.
    EXPECT_NEAR(Quat::dot(half, half), 1.0f, 1e-6f);
    EXPECT_TRUE(sameRotation(half, Quat::euler(0.0f, 45.0f, 0.0f)));
}

TEST(MathQuat, interpolationTakesTheShortWayWhenSignsDiffer) {
    Quat a = Quat::identity();
    Quat b = Quat::euler(0.0f, 90.0f, 0.0f);
    // The same rotation as b with the opposite sign. Blending towards it without flipping the sign
    // would go the long way round and be at -135 degrees half way, not at 45.
    Quat negatedB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(sameRotation(Quat::slerp(a, negatedB, 0.5f), Quat::euler(0.0f, 45.0f, 0.0f)));
    EXPECT_TRUE(sameRotation(Quat::lerp(a, negatedB, 0.5f), Quat::euler(0.0f, 45.0f, 0.0f)));
}

TEST(MathQuat, angleMeasuresTheTurnBetweenRotations) {
    EXPECT_NEAR(Quat::angle(Quat::identity(), Quat::euler(0.0f, 90.0f, 0.0f)), 90.0f, 1e-4f);
    // The shorter way is measured, across zero: 10 + 10 = 20, not 340.
    EXPECT_NEAR(Quat::angle(Quat::euler(0.0f, 0.0f, 10.0f), Quat::euler(0.0f, 0.0f, 350.0f)), 20.0f, 1e-3f);
    // The cosine of half this angle is about 1 - 3.8e-7, only some six float steps below 1. An
    // angle taken from that cosine in float would miss the tolerance.
    EXPECT_NEAR(Quat::angle(Quat::identity(), Quat::euler(0.0f, 0.1f, 0.0f)), 0.1f, 1e-4f);
    Quat q = Quat::euler(10.0f, 20.0f, 30.0f);
    EXPECT_NEAR(Quat::angle(q, Quat(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
}

TEST(MathQuat, rotateTowardsStepsWithoutPassingTheTarget) {
    Quat to = Quat::euler(0.0f, 90.0f, 0.0f);
    EXPECT_TRUE(sameRotation(Quat::rotateTowards(Quat::identity(), to, 30.0f), Quat::euler(0.0f, 30.0f, 0.0f)));
    // The step of 200 is larger than the 90 degrees left, so it stops at the target. Starting at
    // the target stays there.
    EXPECT_TRUE(sameRotation(Quat::rotateTowards(Quat::identity(), to, 200.0f), to));
    EXPECT_TRUE(sameRotation(Quat::rotateTowards(to, to, 5.0f), to));
}

TEST(MathQuat, equalityAllowsFloatNoiseButNotTheNegatedQuaternion) {
    Quat q = Quat::euler(10.0f, 20.0f, 30.0f);
    // A turn of 0.01 degrees counts as equal, one of a full degree does not.
    EXPECT_TRUE(q == Quat::euler(10.0f, 20.0f, 30.0f) * Quat::euler(0.0f, 0.01f, 0.0f));
    EXPECT_TRUE(q != Quat::euler(10.0f, 21.0f, 30.0f));
    // Equality compares components, so the negated quaternion differs although it is the same
    // rotation. Use sameRotation where only the turn matters.
    EXPECT_TRUE(q != Quat(-q.x, -q.y, -q.z, -q.w));
}

TEST(MathQuat, normalizedTurnsTheZeroQuaternionIntoIdentity) {
    Quat zero(0.0f, 0.0f, 0.0f, 0.0f);
    // Dividing by the zero length would fill the result with NaN, so a zero quaternion becomes the
    // identity instead.
    Quat n = zero.normalized();
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.w, 1.0f);
    // Equal y and w mean a half angle of 45 degrees, so once scaled to length 1 this is a quarter
    // turn about the vertical.
    Quat scaled = Quat(0.0f, 2.0f, 0.0f, 2.0f).normalized();
    EXPECT_NEAR(Quat::dot(scaled, scaled), 1.0f, 1e-6f);
    EXPECT_TRUE(near(scaled * Vec3::forward(), Vec3::right()));
}

TEST(MathQuat, directionHelpersRotateTheWorldAxes) {
    Quat q = Quat::euler(0.0f, 90.0f, 0.0f);
    EXPECT_TRUE(near(q.forward(), Vec3::right()));
    // The quarter turn that takes forward to right takes right on to back, and leaves up where it
    // is.
    EXPECT_TRUE(near(q.right(), Vec3::back()));
    EXPECT_TRUE(near(q.up(), Vec3::up()));
}

} // namespace veradell::test
