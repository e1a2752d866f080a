#pragma once

#include <cmath>
#include <limits>

// Scalar helpers shared by the vector, rotation and colour types. Angles are in degrees.
namespace engine::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// The smallest positive float (a denormal): "any amount above zero".
inline constexpr float kEpsilon = 1.4e-45f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// Where v lies between a and b, as a fraction clamped to 0..1 (0 when a == b).
constexpr float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }

// 1 for zero and positive values, -1 otherwise.
constexpr float sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

// t wrapped into [0, length], for negative t too: repeat(-1, 3) == 2.
inline float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Goes 0 -> length -> 0 as t grows.
inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Remainder with the sign of a, like C fmod: fmodSigned(-5, 3) == -2.
inline float fmodSigned(float a, float b) { return std::fmod(a, b); }

// Shortest signed difference from current to target, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Like lerp, but goes the short way round when the angles wrap at 360.
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

inline float moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

// Critically damped spring towards target. velocity is the caller's state and is updated;
// smoothTime is roughly the time to reach the target; the speed never exceeds maxSpeed and
// the result never passes the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

// Rounds to the nearest integer, halves to the even one: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
float roundHalfEven(float f);
inline int roundToInt(float f) { return static_cast<int>(roundHalfEven(f)); }
inline int floorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int ceilToInt(float f) { return static_cast<int>(std::ceil(f)); }

// Equal up to float noise: relative 1e-6, or a few denormals near zero.
inline bool approximately(float a, float b) {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

namespace detail {
[[noreturn]] void throwIndexOutOfRange(const char* type, int index, int count);
} // namespace detail

} // namespace engine::math
