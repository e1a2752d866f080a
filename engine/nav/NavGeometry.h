#pragma once

#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// World-space triangles a navigation mesh is baked from. A triangle's front
// is the side cross(b - a, c - a) points to; walkable triangles whose front
// faces up gently enough become floor, every other triangle only blocks.
// Boxes are solid as well: nothing can be walked inside one.
class NavGeometry {
public:
    // A convex volume as the planes bounding it; a point p is inside when
    // dot(normal, p) + distance <= 0 for every plane.
    struct Solid {
        std::array<Plane, 6> planes;
        Bounds bounds;
    };

    void addTriangle(Vec3 a, Vec3 b, Vec3 c, bool walkable);
    // An axis-aligned box of the given centre and size in the space of
    // localToWorld, as 12 triangles facing out and a solid.
    void addBox(const Mat4& localToWorld, Vec3 center, Vec3 size, bool walkable);
    // Triangles given as index triples into vertices, in the space of localToWorld.
    void addMesh(const Mat4& localToWorld, const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                 bool walkable);

    std::size_t triangleCount() const { return m_walkable.size(); }
    bool empty() const { return m_walkable.empty(); }
    bool hasWalkable() const;
    Bounds bounds() const { return m_bounds; }

    // Three floats per vertex, three vertex indices and one walkable flag per triangle.
    const std::vector<float>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }
    const std::vector<bool>& walkable() const { return m_walkable; }
    const std::vector<Solid>& solids() const { return m_solids; }

private:
    int addVertex(Vec3 v);

    std::vector<float> m_vertices;
    std::vector<int> m_indices;
    std::vector<bool> m_walkable;
    std::vector<Solid> m_solids;
    Bounds m_bounds;
};

} // namespace engine
