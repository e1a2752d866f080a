/*
 * Implements the box, plane and frustum tests. Boxes are stored as centre and half-size but
 * compared and grown through their corners, while a frustum is reduced to six inward-facing
 * planes, so its tests are just signed distances to those planes.
 */
#include "engine/math/Geometry.h"

namespace engine {

Bounds Bounds::fromMinMax(const Vec3& min, const Vec3& max) { return Bounds((min + max) * 0.5f, (max - min) * 0.5f); }

bool Bounds::contains(const Vec3& point) const {
    Vec3 lo = min();
    Vec3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::intersects(const Bounds& other) const {
    Vec3 lo = min(), hi = max();
    Vec3 otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

// Both corners are worked out from the old box before the assignment replaces it. A point already
// inside leaves them as they were.
void Bounds::encapsulate(const Vec3& point) { *this = fromMinMax(Vec3::min(min(), point), Vec3::max(max(), point)); }

void Bounds::encapsulate(const Bounds& other) {
    *this = fromMinMax(Vec3::min(min(), other.min()), Vec3::max(max(), other.max()));
}

Plane::Plane(const Vec3& normal, const Vec3& point) : normal(normal.normalized()) {
    // Must use the member, since the parameter of the same name may not be unit length.
    distance = -Vec3::dot(this->normal, point);
}

bool Plane::raycast(const Ray& ray, float& enter) const {
    float along = Vec3::dot(ray.direction, normal);
    // Solves dot(normal, origin + direction * t) + distance = 0 for t. From height 2 straight down
    // onto the ground plane, toPlane is -2 and along is -1, so enter is 2. An origin lying on the
    // plane gives 0 and returns false.
    float toPlane = -Vec3::dot(ray.origin, normal) - distance;
    if (math::approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

Frustum::Frustum(const Mat4& viewProjection) {
    // A clip-space point is inside when -w <= x, y, z <= w; each of those is a plane in world
    // space made of the bottom row plus or minus another row.
    Vec4 x = viewProjection.getRow(0);
    Vec4 y = viewProjection.getRow(1);
    Vec4 z = viewProjection.getRow(2);
    Vec4 w = viewProjection.getRow(3);
    // The order has to match the Side enum, which names the indices of planes.
    const Vec4 rows[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (int i = 0; i < 6; ++i) {
        Vec3 normal(rows[i].x, rows[i].y, rows[i].z);
        float length = normal.length();
        // The row's w is divided by the same length as its normal, because this Plane constructor
        // normalises the normal but keeps the distance as given.
        planes[i] = Plane(normal / length, rows[i].w / length);
    }
}

bool Frustum::contains(const Vec3& point) const {
    for (const Plane& plane : planes) {
        if (plane.getDistanceToPoint(point) < 0.0f) return false;
    }
    return true;
}

bool Frustum::intersects(const Bounds& bounds) const {
    for (const Plane& plane : planes) {
        // How far the box reaches towards the plane's inside from its centre.
        const Vec3& n = plane.normal;
        float reach =
            bounds.extents.x * std::fabs(n.x) + bounds.extents.y * std::fabs(n.y) + bounds.extents.z * std::fabs(n.z);
        // A centre 2 outside the plane with a reach of 1.5 is rejected at -0.5; with a reach of
        // 2.5 the box passes this plane.
        if (plane.getDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

} // namespace engine
