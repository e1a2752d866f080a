#pragma once

#include "engine/math/Scalar.h"

#include <cmath>

namespace engine {

// Left-handed: +X right, +Y up, +Z forward.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

    static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }

    constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        math::detail::throwIndexOutOfRange("Vec3", i, 3);
    }
    constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        math::detail::throwIndexOutOfRange("Vec3", i, 3);
    }

    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // Exact, component by component.
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;

    float sqrLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(sqrLength()); }
    // Unit vector in the same direction, or zero when the length is 1e-5 or less.
    Vec3 normalized() const;
    void normalize() { *this = normalized(); }

    static constexpr float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // cross(right, up) == forward.
    static constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 min(const Vec3& a, const Vec3& b);
    static Vec3 max(const Vec3& a, const Vec3& b);
    static float distance(const Vec3& a, const Vec3& b);
    static Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t);
    static Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return lerpUnclamped(a, b, math::clamp01(t)); }
    // Moves current towards target by at most maxDistance, without passing it.
    static Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float angle(const Vec3& from, const Vec3& to);
    // angle(from, to), positive when from -> to turns clockwise seen from the tip of axis
    // (left-handed: forward to right about up is positive).
    static float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
    static Vec3 project(const Vec3& v, const Vec3& onNormal);
    static Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal);
    static Vec3 reflect(const Vec3& direction, const Vec3& normal);
    static Vec3 clampMagnitude(const Vec3& v, float maxLength);
    // A unit vector at right angles to v, as close to up as it can be (right when v is nearly
    // vertical; up for a zero v).
    static Vec3 perpendicular(const Vec3& v);
    // Vector form of math::smoothDamp: the same spring, with maxSpeed limiting the speed.
    static Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                           float deltaTime);
    // Turns the direction of a towards b by the fraction t of the angle between them (t clamped
    // to 0..1) while the length goes linearly from |a| to |b|.
    static Vec3 slerp(const Vec3& a, const Vec3& b, float t);
};

constexpr Vec3 operator+(Vec3 a, const Vec3& b) { return a += b; }
constexpr Vec3 operator-(Vec3 a, const Vec3& b) { return a -= b; }
constexpr Vec3 operator-(const Vec3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return v *= s; }
constexpr Vec3 operator*(float s, Vec3 v) { return v *= s; }
constexpr Vec3 operator/(Vec3 v, float s) { return v /= s; }

inline Vec3 Vec3::normalized() const {
    float len = length();
    return len > 1e-5f ? *this / len : zero();
}

inline Vec3 Vec3::min(const Vec3& a, const Vec3& b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}

inline Vec3 Vec3::max(const Vec3& a, const Vec3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

inline float Vec3::distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

inline Vec3 Vec3::lerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

inline Vec3 Vec3::projectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - project(v, planeNormal); }

inline Vec3 Vec3::reflect(const Vec3& direction, const Vec3& normal) {
    return direction - normal * (2.0f * dot(normal, direction));
}

} // namespace engine
