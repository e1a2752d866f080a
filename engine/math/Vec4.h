/*
 * Four-component float vector, built from four numbers or from a Vec3 and a w. The compound
 * operators hold the component maths, the free binary ones apply them to a copy, and lerp clamps t
 * before going through lerpUnclamped. Every function is constexpr, so constant vectors can be
 * worked out at compile time.
 */
#pragma once

#include "engine/math/Scalar.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // w has no default here, so the caller must choose it. It is an ordinary fourth component:
    // dot, scaling and equality include it, and nothing divides by it.
    constexpr Vec4(const Vec3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

    static constexpr Vec4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vec4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Indices 0..3 are x, y, z, w. Index 4 throws std::out_of_range with the text "Vec4 index 4 is
    // outside 0..3".
    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        math::detail::throwIndexOutOfRange("Vec4", i, 4);
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        math::detail::throwIndexOutOfRange("Vec4", i, 4);
    }

    constexpr Vec4& operator+=(const Vec4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vec4& operator-=(const Vec4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vec4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vec4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    // Exact, component by component.
    friend constexpr bool operator==(const Vec4&, const Vec4&) = default;

    static constexpr float dot(const Vec4& a, const Vec4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vec4 lerpUnclamped(const Vec4& a, const Vec4& b, float t);
    static constexpr Vec4 lerp(const Vec4& a, const Vec4& b, float t) { return lerpUnclamped(a, b, math::clamp01(t)); }
};

constexpr Vec4 operator+(Vec4 a, const Vec4& b) { return a += b; }
constexpr Vec4 operator-(Vec4 a, const Vec4& b) { return a -= b; }
constexpr Vec4 operator-(const Vec4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vec4 operator*(Vec4 v, float s) { return v *= s; }
constexpr Vec4 operator*(float s, Vec4 v) { return v *= s; }
constexpr Vec4 operator/(Vec4 v, float s) { return v /= s; }

// Has to come after the operators it uses. With w going from 2 to 6, t = 0.25 gives 2 + 4 * 0.25 =
// 3.
constexpr Vec4 Vec4::lerpUnclamped(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }

} // namespace engine
