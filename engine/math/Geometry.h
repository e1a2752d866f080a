#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

#include <array>

namespace engine {

// Axis-aligned box: centre and half-size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vec3& center, const Vec3& extents) : center(center), extents(extents) {}
    static Bounds fromMinMax(const Vec3& min, const Vec3& max);

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }

    // Points on the faces count as inside, and boxes that touch intersect.
    bool contains(const Vec3& point) const;
    bool intersects(const Bounds& other) const;
    // Grows the box just enough to hold the point (or the other box).
    void encapsulate(const Vec3& point);
    void encapsulate(const Bounds& other);
};

struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();

    constexpr Ray() = default;
    // direction is stored normalised.
    Ray(const Vec3& origin, const Vec3& direction) : origin(origin), direction(direction.normalized()) {}

    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

// The points p with dot(normal, p) + distance == 0; normal is a unit vector pointing to the
// positive side.
struct Plane {
    Vec3 normal = Vec3::up();
    float distance = 0.0f;

    constexpr Plane() = default;
    // normal is normalised; distance is kept as given.
    Plane(const Vec3& normal, float distance) : normal(normal.normalized()), distance(distance) {}
    // The plane through point, facing normal.
    Plane(const Vec3& normal, const Vec3& point);

    // Signed: positive on the side the normal points to.
    float getDistanceToPoint(const Vec3& point) const { return Vec3::dot(normal, point) + distance; }
    bool getSide(const Vec3& point) const { return getDistanceToPoint(point) > 0.0f; }
    // True when the ray crosses the plane ahead of its origin; enter is the distance along the
    // ray to the crossing (negative when it lies behind, 0 when the ray runs parallel).
    bool raycast(const Ray& ray, float& enter) const;
};

// The six planes of a camera's view volume, normals pointing inwards.
struct Frustum {
    enum Side { Left, Right, Bottom, Top, Near, Far };
    std::array<Plane, 6> planes;

    Frustum() = default;
    // From projection * view, for OpenGL clip space (depth -1..1).
    explicit Frustum(const Mat4& viewProjection);

    bool contains(const Vec3& point) const;
    // False only when the box lies wholly outside one plane. Boxes near a corner of the volume
    // may pass without touching it, which is fine for culling.
    bool intersects(const Bounds& bounds) const;
};

} // namespace engine
