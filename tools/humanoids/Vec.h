#pragma once

#include <cmath>

namespace humanoids {

// The little vector and rotation arithmetic the generator needs, in glTF's
// right-handed space (+y up, +z the model's front, +x its left).
struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a) {
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : Vec3{};
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

inline Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline Quat axisAngle(Vec3 axis, float radians) {
    float s = std::sin(radians * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
}

inline Vec3 rotate(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 uv = cross(u, v);
    return v + (uv * q.w + cross(u, uv)) * 2.0f;
}

// Turns about x first, then y, then z (all in the parent's axes).
inline Quat fromEuler(Vec3 radians) {
    return axisAngle({0, 0, 1}, radians.z) * axisAngle({0, 1, 0}, radians.y) * axisAngle({1, 0, 0}, radians.x);
}

constexpr float kPi = 3.14159265358979f;
inline float degrees(float d) { return d * kPi / 180.0f; }

} // namespace humanoids
