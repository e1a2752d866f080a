#include "engine/math/Vec2.h"

namespace engine {

float Vec2::angle(const Vec2& a, const Vec2& b) {
    // atan2 stays accurate for nearly parallel vectors, where acos of the dot product does not.
    float cross = a.x * b.y - a.y * b.x;
    return std::atan2(std::fabs(cross), dot(a, b)) * math::kRad2Deg;
}

Vec2 Vec2::moveTowards(const Vec2& current, const Vec2& target, float maxDistance) {
    Vec2 toTarget = target - current;
    float sqrDistance = toTarget.sqrLength();
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance)) return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistance;
}

} // namespace engine
