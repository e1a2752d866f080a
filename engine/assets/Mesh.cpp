/*
 * Keeps a mesh's bounds and version in step with its data and builds the primitive shapes.
 * Mesh::primitive picks a shape function by name; that function appends vertices and triangles to
 * a Builder, whose finish() moves them into a new Mesh through the ordinary setters. Sphere,
 * capsule and the cylinder's side are all made by revolution() from rows of latitudes. Vertices
 * have to be set before triangles, because setTriangles checks each index against the vertices
 * present.
 */
#include "engine/assets/Mesh.h"

#include "engine/math/Scalar.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

constexpr int kSegments = 24; // around the y axis
// Has to stay even: the capsule splits the rings at kRings / 2, which is the equator only then
// (ring 8 of 16 lies at pi / 2).
constexpr int kRings = 16;    // pole to pole

struct Builder {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> triangles;

    // The one place vertices are added, so the three arrays stay equally long and the returned
    // index fits them all.
    std::uint32_t add(Vec3 position, Vec3 normal, Vec2 texture) {
        vertices.push_back(position);
        normals.push_back(normal);
        uv.push_back(texture);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { triangles.insert(triangles.end(), {a, b, c}); }

    // Moves the arrays out, so a builder can be finished only once.
    std::shared_ptr<Mesh> finish(std::string_view name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::string(name);
        mesh->setVertices(std::move(vertices));
        mesh->setNormals(std::move(normals));
        mesh->setUv(std::move(uv));
        mesh->setTriangles(std::move(triangles));
        return mesh;
    }
};

// Each face spans u and v with cross(u, v) = normal, so (00, 10, 11) runs clockwise from the front.
void box(Builder& b) {
    struct Face {
        Vec3 normal, u, v;
    };
    const std::array<Face, 6> faces{{
        {Vec3::right(), Vec3::up(), Vec3::forward()},
        {Vec3::left(), Vec3::forward(), Vec3::up()},
        {Vec3::up(), Vec3::forward(), Vec3::right()},
        {Vec3::down(), Vec3::right(), Vec3::forward()},
        {Vec3::forward(), Vec3::right(), Vec3::up()},
        {Vec3::back(), Vec3::up(), Vec3::right()},
    }};
    // Faces share no corners, since each needs its own normal: 24 vertices in all for 12
    // triangles.
    for (const Face& f : faces) {
        std::array<std::uint32_t, 4> corner{};
        for (int i = 0; i < 4; ++i) {
            // Bit 0 of i picks the side along u, bit 1 the side along v: corner 1 is (0.5, -0.5),
            // corner 3 is (0.5, 0.5).
            const float s = (i & 1) ? 0.5f : -0.5f;
            const float t = (i & 2) ? 0.5f : -0.5f;
            corner[i] = b.add(f.normal * 0.5f + f.u * s + f.v * t, f.normal, {s + 0.5f, t + 0.5f});
        }
        b.triangle(corner[0], corner[1], corner[3]);
        b.triangle(corner[0], corner[3], corner[2]);
    }
}

// Rows of a surface of revolution, top to bottom: each row is a latitude
// (0 at the top pole, pi at the bottom one) and a height offset.
struct Row {
    float latitude;
    float offsetY;
};

// Around the y axis the longitude grows from +x towards +z, and rows go down,
// so (row, seg), (row, seg + 1), (row + 1, seg + 1) runs clockwise from outside.
void revolution(Builder& b, const std::vector<Row>& rows, float radius, float height) {
    // Indices start after whatever the builder already holds.
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    // The seam has two vertices in the same place, one with u = 0 and one with u = 1; sharing one
    // would squeeze the whole texture backwards into the last segment.
    const int columns = kSegments + 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float lat = rows[r].latitude;
        for (int s = 0; s <= kSegments; ++s) {
            const float lon = 2.0f * math::kPi * static_cast<float>(s) / kSegments;
            const Vec3 normal(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
            const Vec3 position = normal * radius + Vec3(0.0f, rows[r].offsetY, 0.0f);
            const float v = 0.5f + position.y / height;
            b.add(position, normal, {static_cast<float>(s) / kSegments, v});
        }
    }
    auto at = [&](std::size_t r, int s) { return first + static_cast<std::uint32_t>(r * columns + s); };
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        // All vertices of a pole row coincide, so a triangle with two corners there would have no
        // area and is left out. The exact comparisons work because latitudeOf returns exactly 0
        // and kPi at the ends.
        const bool topPole = rows[r].latitude == 0.0f;
        const bool bottomPole = rows[r + 1].latitude == math::kPi;
        for (int s = 0; s < kSegments; ++s) {
            if (!topPole) b.triangle(at(r, s), at(r, s + 1), at(r + 1, s + 1));
            if (!bottomPole) b.triangle(at(r, s), at(r + 1, s + 1), at(r + 1, s));
        }
    }
}

// The last ring returns kPi itself, so revolution's test for the bottom pole does not depend on
// rounding.
float latitudeOf(int ring) { return ring == kRings ? math::kPi : math::kPi * static_cast<float>(ring) / kRings; }

void sphere(Builder& b) {
    std::vector<Row> rows;
    for (int i = 0; i <= kRings; ++i) rows.push_back({latitudeOf(i), 0.0f});
    revolution(b, rows, 0.5f, 1.0f);
}

// Two half spheres 1 m apart; the band between them is the straight side.
void capsule(Builder& b) {
    // The equator ring goes in twice, at +0.5 and -0.5. Both copies have the same horizontal
    // normals, so the shading runs smoothly from the domes into the side.
    std::vector<Row> rows;
    for (int i = 0; i <= kRings / 2; ++i) rows.push_back({latitudeOf(i), 0.5f});
    for (int i = kRings / 2; i <= kRings; ++i) rows.push_back({latitudeOf(i), -0.5f});
    revolution(b, rows, 0.5f, 2.0f);
}

// The sign of y decides which way the disc faces. It has its own rim vertices because the side's
// normals point outwards.
void cap(Builder& b, float y) {
    const Vec3 normal = y > 0.0f ? Vec3::up() : Vec3::down();
    const std::uint32_t centre = b.add({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    for (int s = 0; s <= kSegments; ++s) {
        const float lon = 2.0f * math::kPi * static_cast<float>(s) / kSegments;
        const float c = std::cos(lon), n = std::sin(lon);
        b.add({c * 0.5f, y, n * 0.5f}, normal, {0.5f + c * 0.5f, 0.5f + n * 0.5f});
    }
    for (int s = 0; s < kSegments; ++s) {
        // The rim's kSegments + 1 vertices follow the centre directly, so the last `next` is
        // centre + 25 and needs no wrapping.
        const std::uint32_t a = centre + 1 + s, next = centre + 2 + s;
        if (y > 0.0f)
            b.triangle(centre, next, a);
        else
            b.triangle(centre, a, next);
    }
}

void cylinder(Builder& b) {
    // Both rows lie at the equator's latitude, which keeps the side's normals horizontal; only the
    // offsets set them 2 m apart.
    revolution(b, {{math::kPi / 2, 1.0f}, {math::kPi / 2, -1.0f}}, 0.5f, 2.0f);
    cap(b, 1.0f);
    cap(b, -1.0f);
}

void grid(Builder& b, float size, int cells) {
    for (int row = 0; row <= cells; ++row)
        for (int col = 0; col <= cells; ++col) {
            const float u = static_cast<float>(col) / cells, v = static_cast<float>(row) / cells;
            b.add({(u - 0.5f) * size, 0.0f, (v - 0.5f) * size}, Vec3::up(), {u, v});
        }
    // Each row has one vertex more than it has cells: with 10 cells, row 2, column 3 is vertex 2 *
    // 11 + 3 = 25.
    auto at = [&](int row, int col) { return static_cast<std::uint32_t>(row * (cells + 1) + col); };
    for (int row = 0; row < cells; ++row)
        for (int col = 0; col < cells; ++col) {
            b.triangle(at(row, col), at(row + 1, col), at(row + 1, col + 1));
            b.triangle(at(row, col), at(row + 1, col + 1), at(row, col + 1));
        }
}

} // namespace

// Triangles already set are not checked again here, so set them anew after putting in fewer
// vertices.
void Mesh::setVertices(std::vector<Vec3> vertices) {
    m_vertices = std::move(vertices);
    ++m_version;
    m_bounds = Bounds();
    if (m_vertices.empty()) return;
    // Starts as a point on the first vertex, so the box takes in nothing but the vertices.
    m_bounds = Bounds(m_vertices.front(), Vec3::zero());
    for (const Vec3& v : m_vertices) m_bounds.encapsulate(v);
}

// Both checks come before the move, so a throw leaves the old triangles and the version as they
// were.
void Mesh::setTriangles(std::vector<std::uint32_t> triangles) {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("Mesh '" + name + "': " + std::to_string(triangles.size()) +
                                    " triangle indices is not a multiple of 3");
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= m_vertices.size())
            throw std::invalid_argument("Mesh '" + name + "': triangle index " + std::to_string(i) + " is " +
                                        std::to_string(triangles[i]) + " but there are only " +
                                        std::to_string(m_vertices.size()) + " vertices");
    m_triangles = std::move(triangles);
    ++m_version;
}

std::shared_ptr<Mesh> Mesh::primitive(std::string_view shape) {
    Builder b;
    if (shape == "box")
        box(b);
    else if (shape == "sphere")
        sphere(b);
    else if (shape == "capsule")
        capsule(b);
    else if (shape == "cylinder")
        cylinder(b);
    else if (shape == "plane")
        grid(b, 10.0f, 10);
    else if (shape == "grid")
        grid(b, 1.0f, 10);
    else
        throw std::invalid_argument("There is no primitive mesh named '" + std::string(shape) +
                                    "' (known: box, sphere, capsule, cylinder, plane, grid)");
    return b.finish(shape);
}

} // namespace engine
