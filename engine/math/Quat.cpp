#include "engine/math/Quat.h"

namespace engine {
namespace {

Quat blend(const Quat& a, float weightA, const Quat& b, float weightB) {
    return Quat(a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                a.w * weightA + b.w * weightB);
}

// The rotation whose matrix has the columns right, up, forward (an orthonormal basis).
Quat fromBasis(const Vec3& r, const Vec3& u, const Vec3& f) {
    float trace = r.x + u.y + f.z;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        return Quat((u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s);
    }
    // Work from the largest diagonal term to keep the square root well away from zero.
    if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        return Quat(0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s);
    }
    if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        return Quat((u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s);
    }
    float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    return Quat((f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s);
}

float wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative angle plus 360 rounds to 360 itself; adding 0 turns -0 into 0.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped + 0.0f;
}

} // namespace

Quat operator*(const Quat& a, const Quat& b) {
    return Quat(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

Vec3 operator*(const Quat& rotation, const Vec3& v) {
    Vec3 axis(rotation.x, rotation.y, rotation.z);
    Vec3 t = Vec3::cross(axis, v) * 2.0f;
    return v + t * rotation.w + Vec3::cross(axis, t);
}

Quat Quat::euler(float x, float y, float z) {
    return angleAxis(y, Vec3::up()) * angleAxis(x, Vec3::right()) * angleAxis(z, Vec3::forward());
}

Quat Quat::angleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.normalized();
    if (n == Vec3::zero()) return identity();
    float half = degrees * math::kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return Quat(n.x * s, n.y * s, n.z * s, std::cos(half));
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    Vec3 r = Vec3::cross(up.normalized(), f).normalized();
    if (r == Vec3::zero()) return fromToRotation(Vec3::forward(), f);
    return fromBasis(r, Vec3::cross(f, r), f);
}

Quat Quat::fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 f = from.normalized();
    Vec3 t = to.normalized();
    if (f == Vec3::zero() || t == Vec3::zero()) return identity();
    float d = Vec3::dot(f, t);
    if (d < -0.999999f) return angleAxis(180.0f, Vec3::perpendicular(f));
    // Half-way quaternion: the turn about f x t by twice the angle of (f x t, 1 + f.t).
    Vec3 c = Vec3::cross(f, t);
    return Quat(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quat::angle(const Quat& a, const Quat& b) {
    Quat between = a.inverse() * b;
    float sinHalf = std::sqrt(between.x * between.x + between.y * between.y + between.z * between.z);
    return 2.0f * std::atan2(sinHalf, std::fabs(between.w)) * math::kRad2Deg;
}

Quat Quat::slerpUnclamped(const Quat& a, const Quat& b, float t) {
    float cosHalf = dot(a, b);
    Quat end = b;
    if (cosHalf < 0.0f) {
        end = Quat(-b.x, -b.y, -b.z, -b.w);
        cosHalf = -cosHalf;
    }
    // Nearly the same rotation: the arc is straight enough, and sin(half) would be close to 0.
    if (cosHalf > 0.9995f) return blend(a, 1.0f - t, end, t).normalized();
    float half = std::acos(cosHalf);
    float sinHalf = std::sin(half);
    return blend(a, std::sin((1.0f - t) * half) / sinHalf, end, std::sin(t * half) / sinHalf).normalized();
}

Quat Quat::lerp(const Quat& a, const Quat& b, float t) {
    t = math::clamp01(t);
    float weightB = dot(a, b) < 0.0f ? -t : t;
    return blend(a, 1.0f - t, b, weightB).normalized();
}

Quat Quat::rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0.0f) return to;
    return slerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / total));
}

Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.999999f) {
        // Gimbal lock: z and y turn about the same axis, so y carries both.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * math::kRad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * math::kRad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * math::kRad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * math::kRad2Deg;
    }
    return Vec3(wrap360(ex), wrap360(ey), wrap360(ez));
}

void Quat::toAngleAxis(float& degrees, Vec3& axis) const {
    Quat q = normalized();
    Vec3 v(q.x, q.y, q.z);
    float sinHalf = v.length();
    if (sinHalf < 1e-7f) {
        degrees = 0.0f;
        axis = Vec3::right();
        return;
    }
    // q and -q are the same rotation; reading it with w >= 0 gives the turn of at most 180
    // degrees. A w within float noise of 0 is a half turn about the axis as given.
    degrees = 2.0f * std::atan2(sinHalf, std::fabs(q.w)) * math::kRad2Deg;
    axis = (q.w < -1e-6f ? -v : v) / sinHalf;
}

Quat Quat::normalized() const {
    float len = std::sqrt(dot(*this, *this));
    if (len <= 1e-5f) return identity();
    return Quat(x / len, y / len, z / len, w / len);
}

} // namespace engine
