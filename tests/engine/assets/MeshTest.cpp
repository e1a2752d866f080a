/*
 * Tests the engine's built-in mesh shapes and the setters that change a mesh. Shapes are asked for
 * by name and compared with a table of counts and half sizes, then walked vertex by vertex and
 * triangle by triangle, so that wrong normals, uvs or winding end up as a count of bad ones. The
 * other tests rewrite a grid through its setters and look at the bounds, the version number and
 * the refusal of bad triangles.
 */
#include "engine/assets/Mesh.h"

#include "../math/MathExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace veradell::test {

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    std::size_t vertices;
    std::size_t triangles;
    // Half the size along each axis, as the bounds hold it: a box 1 wide has 0.5 here.
    Vec3 extents;
    bool closed; // normals point away from the centre
};

TEST(MeshPrimitives, haveTheirSizeUnitNormalsAndTrianglesFacingTheirNormals) {
    // The counts follow from rows and columns. A sphere of 17 rows by 25 vertices has 16 bands of
    // 24 squares with two triangles each, less 24 at either pole, where a square shrinks to one
    // triangle: 768 - 48 = 720. Plane and grid have 11 by 11 vertices, so 10 * 10 * 2 = 200
    // triangles.
    const PrimitiveCase cases[] = {
        {"box", 24, 12, {0.5f, 0.5f, 0.5f}, true},
        {"sphere", 17 * 25, 16 * 24 * 2 - 2 * 24, {0.5f, 0.5f, 0.5f}, true},
        {"capsule", 18 * 25, 17 * 24 * 2 - 2 * 24, {0.5f, 1.0f, 0.5f}, true},
        {"cylinder", 2 * 25 + 2 * 26, 24 * 2 + 2 * 24, {0.5f, 1.0f, 0.5f}, true},
        {"plane", 121, 200, {5.0f, 0.0f, 5.0f}, false},
        {"grid", 121, 200, {0.5f, 0.0f, 0.5f}, false},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = Mesh::primitive(c.name);
        EXPECT_EQ(mesh->name, c.name);
        // The sizes are asserted, not just expected, because the loops below index the arrays by
        // them.
        ASSERT_EQ(mesh->vertexCount(), c.vertices);
        ASSERT_EQ(mesh->normals().size(), c.vertices);
        ASSERT_EQ(mesh->uv().size(), c.vertices);
        ASSERT_EQ(mesh->triangles().size(), c.triangles * 3);
        EXPECT_TRUE(near(mesh->bounds().center, Vec3::zero(), 1e-5f));
        EXPECT_TRUE(near(mesh->bounds().extents, c.extents, 1e-5f));

        int badNormals = 0, badUvs = 0, badWinding = 0;
        for (std::size_t i = 0; i < c.vertices; ++i) {
            const Vec3 n = mesh->normals()[i];
            const Vec2 uv = mesh->uv()[i];
            if (std::fabs(n.length() - 1.0f) > 1e-4f) ++badNormals;
            // These shapes are centred on the origin, so a vertex's position also points outwards.
            // A flat shape at y = 0 would give a product of 0 with an upright normal, hence the
            // flag.
            if (c.closed && Vec3::dot(n, mesh->vertices()[i]) <= 0.0f) ++badNormals;
            if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) ++badUvs;
        }
        const auto& t = mesh->triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vec3 a = mesh->vertices()[t[i]], b = mesh->vertices()[t[i + 1]], c3 = mesh->vertices()[t[i + 2]];
            const Vec3 face = Vec3::cross(b - a, c3 - a);
            // The three corner normals are summed because on a curved shape a single one need not
            // match the face's direction.
            const Vec3 normal = mesh->normals()[t[i]] + mesh->normals()[t[i + 1]] + mesh->normals()[t[i + 2]];
            if (face.length() < 1e-7f || Vec3::dot(face, normal) <= 0.0f) ++badWinding;
        }
        EXPECT_EQ(badNormals, 0);
        EXPECT_EQ(badUvs, 0);
        EXPECT_EQ(badWinding, 0) << "degenerate or wound against its normals";
    }
}

TEST(MeshPrimitives, gridVerticesRunAlongXFirst) {
    const auto plane = Mesh::primitive("plane");
    // A row has 11 vertices, so the index is row * 11 + column: 11 starts the second row and 120 =
    // 10 * 11 + 10 is the far corner.
    EXPECT_TRUE(near(plane->vertices()[0], {-5, 0, -5}));
    EXPECT_TRUE(near(plane->vertices()[10], {5, 0, -5}));
    EXPECT_TRUE(near(plane->vertices()[11], {-5, 0, -4}));
    EXPECT_TRUE(near(plane->vertices()[120], {5, 0, 5}));
}

TEST(MeshPrimitives, anUnknownShapeIsNamedInTheError) {
    try {
        Mesh::primitive("cone");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'cone'"), std::string::npos) << e.what();
    }
}

TEST(MeshData, verticesAndUvsCanBeRewrittenAndTrianglesAreChecked) {
    auto mesh = Mesh::primitive("grid");
    std::vector<Vec3> vertices = mesh->vertices();
    for (Vec3& v : vertices) v.y = 2.0f;
    mesh->setVertices(std::move(vertices));
    EXPECT_FLOAT_EQ(mesh->bounds().center.y, 2.0f);
    std::vector<Vec2> uv(mesh->vertexCount(), Vec2(0.25f, 0.75f));
    mesh->setUv(uv);
    EXPECT_EQ(mesh->uv()[7], Vec2(0.25f, 0.75f));

    EXPECT_THROW(mesh->setTriangles({0, 1}), std::invalid_argument);
    // The grid's last vertex is 120, so 121 is the first index out of range. Both refusals must
    // leave the old 200 * 3 = 600 indices in place.
    EXPECT_THROW(mesh->setTriangles({0, 1, 121}), std::invalid_argument);
    EXPECT_EQ(mesh->triangles().size(), 600u);
}

TEST(MeshData, everyChangeRaisesTheVersionAndARefusedOneDoesNot) {
    auto mesh = Mesh::primitive("grid");
    // Each setter is handed the mesh's own present data, so the version has to count calls and not
    // differences in content.
    const std::vector<std::function<void()>> changes{[&] { mesh->setVertices(mesh->vertices()); },
                                                     [&] { mesh->setNormals(mesh->normals()); },
                                                     [&] { mesh->setUv(mesh->uv()); },
                                                     [&] { mesh->setTriangles(mesh->triangles()); },
                                                     [&] { mesh->setBoneWeights(mesh->boneWeights()); },
                                                     [&] { mesh->setBindPoses(mesh->bindPoses()); }};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::uint64_t before = mesh->version();
        changes[i]();
        EXPECT_EQ(mesh->version(), before + 1) << "change " << i;
    }
    const std::uint64_t before = mesh->version();
    EXPECT_THROW(mesh->setTriangles({0, 1}), std::invalid_argument);
    EXPECT_EQ(mesh->version(), before);
}

} // namespace
} // namespace veradell::test
