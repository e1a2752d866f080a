/*
 * Gathers boxes and meshes as one list of world-space triangles for the navigation mesh. Both go
 * through addTriangle, which appends three vertices, three indices and one walkable flag, so the
 * flags stay in step with the triangles. Boxes are also kept as solids with bounds and six planes,
 * while meshes leave triangles only.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

// A face's outward normal and two edges whose cross product is that normal.
struct BoxFace {
    Vec3 normal;
    Vec3 u;
    Vec3 v;
};

// The order of u and v sets the winding: exchanging them would reverse both triangles addBox makes
// for that face.
constexpr std::array<BoxFace, 6> kBoxFaces{{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

} // namespace

int NavGeometry::addVertex(Vec3 v) {
    // The first vertex replaces the bounds outright, so whatever they held before does not count.
    if (m_vertices.empty())
        m_bounds = Bounds(v, Vec3::zero());
    else
        m_bounds.encapsulate(v);
    m_vertices.insert(m_vertices.end(), {v.x, v.y, v.z});
    // Three floats make a vertex: after the second one the size is 6 and the index is 6 / 3 - 1 =
    // 1.
    return static_cast<int>(m_vertices.size() / 3 - 1);
}

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c, bool walkable) {
    const int ia = addVertex(a);
    const int ib = addVertex(b);
    const int ic = addVertex(c);
    m_indices.insert(m_indices.end(), {ia, ib, ic});
    m_walkable.push_back(walkable);
}

void NavGeometry::addBox(const Mat4& localToWorld, Vec3 center, Vec3 size, bool walkable) {
    const Vec3 half = size * 0.5f;
    // A mirroring matrix turns every face inside out unless the order is swapped back.
    const bool mirrored = localToWorld.determinant() < 0.0f;
    Solid solid;
    const Vec3 worldCenter = localToWorld.multiplyPoint3x4(center);
    solid.bounds = Bounds(worldCenter, Vec3::zero());
    for (std::size_t f = 0; f < kBoxFaces.size(); ++f) {
        const BoxFace& face = kBoxFaces[f];
        // For size (2, 4, 6) the +X face has its middle 1 from the centre, and its corners lie 2
        // away in y and 3 in z.
        const Vec3 mid = center + Vec3::scale(face.normal, half);
        const Vec3 u = Vec3::scale(face.u, half);
        const Vec3 v = Vec3::scale(face.v, half);
        std::array<Vec3, 4> quad{mid - u - v, mid + u - v, mid + u + v, mid - u + v};
        for (Vec3& corner : quad) {
            corner = localToWorld.multiplyPoint3x4(corner);
            solid.bounds.encapsulate(corner);
        }
        // The face's outward normal, pointing away from the box's centre.
        Vec3 normal = Vec3::cross(quad[1] - quad[0], quad[2] - quad[0]).normalized();
        // The cross product follows the corner order, which mirroring turns round, so the sign is
        // settled against the centre instead.
        if (Vec3::dot(normal, quad[0] - worldCenter) < 0.0f) normal = -normal;
        solid.planes[f] = Plane(normal, quad[0]);
        // Exchanging corners 1 and 3 reverses both triangles but keeps their shared diagonal from
        // 0 to 2.
        if (mirrored) std::swap(quad[1], quad[3]);
        addTriangle(quad[0], quad[1], quad[2], walkable);
        addTriangle(quad[0], quad[2], quad[3], walkable);
    }
    m_solids.push_back(solid);
}

void NavGeometry::addMesh(const Mat4& localToWorld, const std::vector<Vec3>& vertices,
                          const std::vector<std::uint32_t>& indices, bool walkable) {
    const bool mirrored = localToWorld.determinant() < 0.0f;
    const std::size_t count = vertices.size();
    // An incomplete last triangle is dropped: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i];
        std::uint32_t b = indices[i + 1];
        std::uint32_t c = indices[i + 2];
        // The whole triangle is skipped before any vertex is read or appended, so indices and
        // flags still match.
        if (a >= count || b >= count || c >= count) continue;
        if (mirrored) std::swap(b, c);
        addTriangle(localToWorld.multiplyPoint3x4(vertices[a]), localToWorld.multiplyPoint3x4(vertices[b]),
                    localToWorld.multiplyPoint3x4(vertices[c]), walkable);
    }
}

// False for empty geometry as well as for geometry that only blocks.
bool NavGeometry::hasWalkable() const {
    return std::find(m_walkable.begin(), m_walkable.end(), true) != m_walkable.end();
}

} // namespace engine
