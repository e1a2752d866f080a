/*
 * Shared helpers for the math tests: printers for the engine's value types, and tolerant
 * comparisons that explain their own failure. The comparisons return gtest assertion results, to
 * be wrapped in EXPECT_TRUE, and build their messages through the printers.
 */
#pragma once

#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine {

// Readable gtest failure messages.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
// The printers have to live in the engine namespace, because gtest finds PrintTo by
// argument-dependent lookup on the value's type.
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vec4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quat& q, std::ostream* os) {
    *os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

} // namespace engine

namespace veradell::test {

inline testing::AssertionResult near(const engine::Vec3& actual, const engine::Vec3& expected,
                                     float tolerance = 1e-5f) {
    // The tolerance is absolute and applies to each axis by itself. A NaN coordinate fails, since
    // every comparison with NaN is false.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within " << tolerance << " of "
                                       << testing::PrintToString(expected);
}

// Same rotation: q and -q both count.
inline testing::AssertionResult sameRotation(const engine::Quat& actual, const engine::Quat& expected,
                                             float tolerance = 1e-5f) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so
    // tolerance is not in degrees: 1e-5 lets through about half a degree. Both arguments must have
    // length 1, as a longer one would raise the product.
    if (std::fabs(engine::Quat::dot(actual, expected)) >= 1.0f - tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not the rotation "
                                       << testing::PrintToString(expected);
}

// Each angle in [0, 360) and within tolerance of the expected one, going round the circle.
inline testing::AssertionResult sameEuler(const engine::Vec3& actual, const engine::Vec3& expected,
                                          float tolerance = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // The range is checked separately because the circular difference alone would take -90 for
        // 270, or 360 for 0.
        bool inRange = actual[i] >= 0.0f && actual[i] < 360.0f;
        if (!inRange || std::fabs(engine::math::deltaAngle(actual[i], expected[i])) > tolerance)
            return testing::AssertionFailure() << "Euler angles " << testing::PrintToString(actual) << ", expected "
                                               << testing::PrintToString(expected);
    }
    return testing::AssertionSuccess();
}

} // namespace veradell::test
