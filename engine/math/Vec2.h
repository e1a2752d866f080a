/*
 * Two-component float vector with its arithmetic, length and interpolation. The binary operators
 * work on a copy of a vector operand and pass it to the compound ones, so that component maths
 * sits in one place, and distance, normalized and lerpUnclamped are built from these operators in
 * turn. Only angle and moveTowards are defined in Vec2.cpp.
 */
#pragma once

#include "engine/math/Scalar.h"

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 one() { return {1.0f, 1.0f}; }
    static constexpr Vec2 up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 right() { return {1.0f, 0.0f}; }
    static constexpr Vec2 left() { return {-1.0f, 0.0f}; }

    // Index 0 is x and 1 is y. Any other value, negative ones included, ends in the noreturn
    // throw, so no return is needed after it.
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        math::detail::throwIndexOutOfRange("Vec2", i, 2);
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        math::detail::throwIndexOutOfRange("Vec2", i, 2);
    }

    constexpr Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // Exact, component by component.
    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;

    // Saves the square root; compare it with a squared distance, as moveTowards does with
    // maxDistance * maxDistance.
    float sqrLength() const { return x * x + y * y; }
    float length() const { return std::sqrt(sqrLength()); }
    // Unit vector in the same direction, or zero when the length is 1e-5 or less.
    Vec2 normalized() const;
    void normalize() { *this = normalized(); }

    static constexpr float dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
    static float distance(const Vec2& a, const Vec2& b);
    static Vec2 lerpUnclamped(const Vec2& a, const Vec2& b, float t);
    // t outside 0..1 stops at an end: t = 1.5 gives b up to rounding, where lerpUnclamped goes
    // half the distance beyond it.
    static Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return lerpUnclamped(a, b, math::clamp01(t)); }
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float angle(const Vec2& a, const Vec2& b);
    // Moves current towards target by at most maxDistance, without passing it.
    static Vec2 moveTowards(const Vec2& current, const Vec2& target, float maxDistance);
};

constexpr Vec2 operator+(Vec2 a, const Vec2& b) { return a += b; }
constexpr Vec2 operator-(Vec2 a, const Vec2& b) { return a -= b; }
constexpr Vec2 operator-(const Vec2& v) { return {-v.x, -v.y}; }
constexpr Vec2 operator*(Vec2 v, float s) { return v *= s; }
constexpr Vec2 operator*(float s, Vec2 v) { return v *= s; }
constexpr Vec2 operator/(Vec2 v, float s) { return v /= s; }

// Defined after the free operators because the body needs operator/, which is not declared yet
// inside the struct. (3, 4) has length 5 and gives (0.6, 0.8); a NaN length fails the comparison
// and gives zero.
inline Vec2 Vec2::normalized() const {
    float len = length();
    return len > 1e-5f ? *this / len : zero();
}

inline float Vec2::distance(const Vec2& a, const Vec2& b) { return (a - b).length(); }

inline Vec2 Vec2::lerpUnclamped(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

} // namespace engine
