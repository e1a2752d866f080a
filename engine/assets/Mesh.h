#pragma once

#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Up to four bones that move a vertex, by index into the skinned renderer's
// bone list, with weights that add up to one.
struct BoneWeights {
    std::array<std::uint16_t, 4> bones{};
    std::array<float, 4> weights{};
};

// Triangles in the object's local space. Triangles are wound clockwise seen
// from their front (the side the normals point to), the left-handed custom.
// Normals and uvs, when present, have one entry per vertex.
class Mesh {
public:
    std::string name;

    const std::vector<Vec3>& vertices() const { return m_vertices; }
    // Also recomputes the bounds.
    void setVertices(std::vector<Vec3> vertices);
    const std::vector<Vec3>& normals() const { return m_normals; }
    void setNormals(std::vector<Vec3> normals) {
        m_normals = std::move(normals);
        ++m_version;
    }
    const std::vector<Vec2>& uv() const { return m_uv; }
    void setUv(std::vector<Vec2> uv) {
        m_uv = std::move(uv);
        ++m_version;
    }
    // Three vertex indices per triangle. Throws std::invalid_argument when the
    // count is not a multiple of three or an index names no vertex.
    const std::vector<std::uint32_t>& triangles() const { return m_triangles; }
    void setTriangles(std::vector<std::uint32_t> triangles);

    // Skinned meshes: one entry per vertex, and one bind pose per bone of the
    // renderer's list (the inverse of the bone's local-to-model matrix when the
    // mesh was bound, the mesh's space to the bone's).
    const std::vector<BoneWeights>& boneWeights() const { return m_boneWeights; }
    void setBoneWeights(std::vector<BoneWeights> weights) {
        m_boneWeights = std::move(weights);
        ++m_version;
    }
    const std::vector<Mat4>& bindPoses() const { return m_bindPoses; }
    void setBindPoses(std::vector<Mat4> poses) {
        m_bindPoses = std::move(poses);
        ++m_version;
    }
    bool isSkinned() const { return !m_boneWeights.empty(); }

    std::size_t vertexCount() const { return m_vertices.size(); }
    // The box around the vertices, in local space.
    const Bounds& bounds() const { return m_bounds; }
    // Goes up with every change of the mesh's data, so a copy kept elsewhere
    // (the window's, on the graphics card) can tell that it is stale.
    std::uint64_t version() const { return m_version; }

    // A new mesh of a built-in shape, centred on the origin with y up:
    //   "box"      1 m cube
    //   "sphere"   1 m across
    //   "capsule"  2 m tall, 1 m across
    //   "cylinder" 2 m tall, 1 m across
    //   "plane"    10 m square facing up, 10 x 10 cells (11 x 11 vertices)
    //   "grid"     1 m square facing up, 10 x 10 cells, for scaling to any size
    // Grid vertices run along x first: vertex i sits in column i mod 11, row i / 11.
    // Throws std::invalid_argument naming the shape for any other name.
    static std::shared_ptr<Mesh> primitive(std::string_view shape);

private:
    std::vector<Vec3> m_vertices;
    std::vector<Vec3> m_normals;
    std::vector<Vec2> m_uv;
    std::vector<std::uint32_t> m_triangles;
    std::vector<BoneWeights> m_boneWeights;
    std::vector<Mat4> m_bindPoses;
    Bounds m_bounds;
    std::uint64_t m_version = 0;
};

} // namespace engine
