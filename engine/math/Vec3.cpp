#include "engine/math/Vec3.h"

namespace engine {

Vec3 Vec3::moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 toTarget = target - current;
    float sqrDistance = toTarget.sqrLength();
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistance;
}

float Vec3::angle(const Vec3& from, const Vec3& to) {
    // atan2 stays accurate for nearly parallel vectors, where acos of the dot product does not.
    return std::atan2(cross(from, to).length(), dot(from, to)) * math::kRad2Deg;
}

float Vec3::signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    return angle(from, to) * math::sign(dot(axis, cross(from, to)));
}

Vec3 Vec3::project(const Vec3& v, const Vec3& onNormal) {
    float sqrLen = dot(onNormal, onNormal);
    if (sqrLen < math::kEpsilon) return zero();
    return onNormal * (dot(v, onNormal) / sqrLen);
}

Vec3 Vec3::clampMagnitude(const Vec3& v, float maxLength) {
    float sqrLen = v.sqrLength();
    if (sqrLen <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLen));
}

Vec3 Vec3::perpendicular(const Vec3& v) {
    // Closest to up, so half turns of level directions keep things upright.
    Vec3 direction = v.normalized();
    Vec3 result = projectOnPlane(up(), direction);
    if (result.sqrLength() < 0.01f) result = projectOnPlane(right(), direction);
    return result.normalized();
}

Vec3 Vec3::smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    // Cheap, accurate stand-in for exp(-omega * deltaTime).
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vec3 change = clampMagnitude(current - target, maxSpeed * smoothTime);
    Vec3 limitedTarget = current - change;

    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = limitedTarget + (change + temp) * decay;

    // Stop at the target rather than swing past it.
    if (dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = zero();
    }
    return output;
}

Vec3 Vec3::slerp(const Vec3& a, const Vec3& b, float t) {
    t = math::clamp01(t);
    float lengthA = a.length();
    float lengthB = b.length();
    if (lengthA <= 1e-5f || lengthB <= 1e-5f) return lerpUnclamped(a, b, t);

    Vec3 dirA = a / lengthA;
    Vec3 dirB = b / lengthB;
    float cosAngle = dot(dirA, dirB);
    // Unit vector at right angles to dirA, in the plane of the turn.
    Vec3 side = dirB - dirA * cosAngle;
    float sinAngle = side.length();
    if (sinAngle > 1e-6f) {
        side /= sinAngle;
    } else if (cosAngle > 0.0f) {
        return lerpUnclamped(a, b, t);
    } else {
        // Opposite directions: any plane will do; turn about the axis Quat::fromToRotation uses.
        side = cross(perpendicular(dirA), dirA);
    }
    float turn = std::atan2(sinAngle, cosAngle) * t;
    return (dirA * std::cos(turn) + side * std::sin(turn)) * math::lerpUnclamped(lengthA, lengthB, t);
}

} // namespace engine
