#pragma once

#include "engine/math/Vec3.h"

namespace engine {

// A rotation as a unit quaternion. Angles are in degrees. Euler angles (x, y, z) turn about
// z first, then x, then y: euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quat identity() { return {}; }
    static Quat euler(float x, float y, float z);
    static Quat euler(const Vec3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // A turn of degrees about axis (clockwise seen from the axis tip); identity for a zero axis.
    static Quat angleAxis(float degrees, const Vec3& axis);
    // Turns forward onto the given direction with its up as close to up as possible.
    // Identity for a zero forward; when forward and up are parallel, fromToRotation(forward, direction).
    static Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    // The smallest turn taking the direction of from onto that of to. Opposite directions get a
    // half turn about an axis close to up; a zero vector gives identity.
    static Quat fromToRotation(const Vec3& from, const Vec3& to);

    static constexpr float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Size in degrees (0..180) of the turn from a to b.
    static float angle(const Quat& a, const Quat& b);
    // Spherical interpolation along the shorter arc; t is clamped to 0..1.
    static Quat slerp(const Quat& a, const Quat& b, float t);
    static Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
    // Normalised linear interpolation along the shorter arc; t is clamped to 0..1. Cheaper than slerp.
    static Quat lerp(const Quat& a, const Quat& b, float t);
    // Turns from towards to by at most maxDegrees, without passing it.
    static Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

    // Euler angles in degrees, each in [0, 360). At x = 90 or 270 only y and z together are
    // defined; z then reads 0 and y takes the whole turn.
    Vec3 eulerAngles() const;
    // The turn as an angle in 0..180 degrees about a unit axis; right for no turn.
    void toAngleAxis(float& degrees, Vec3& axis) const;
    // The opposite turn, for a unit quaternion.
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    // Unit length; identity when the length is 1e-5 or less (such as the all-zero quaternion).
    Quat normalized() const;

    Vec3 forward() const;
    Vec3 up() const;
    Vec3 right() const;
};

// a * b turns by b first, then by a.
Quat operator*(const Quat& a, const Quat& b);
Vec3 operator*(const Quat& rotation, const Vec3& v);

// The same rotation, up to float noise (dot above 0.999999). q and -q compare unequal.
constexpr bool operator==(const Quat& a, const Quat& b) { return Quat::dot(a, b) > 0.999999f; }

inline Quat Quat::slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, math::clamp01(t)); }
inline Vec3 Quat::forward() const { return *this * Vec3::forward(); }
inline Vec3 Quat::up() const { return *this * Vec3::up(); }
inline Vec3 Quat::right() const { return *this * Vec3::right(); }

} // namespace engine
