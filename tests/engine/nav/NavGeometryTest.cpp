/*
 * Checks that boxes and meshes turned into navigation geometry keep their triangles facing the
 * right way and, for boxes, that the solid matches the shape. Both tests run through the same
 * placements, one of them mirrored, since a negative scale reverses the winding of a triangle. Two
 * helpers read the flat arrays back and work out each triangle's front from the order of its
 * corners.
 */
#include "engine/nav/NavGeometry.h"
#include "../math/MathExpect.h"
#include "engine/assets/Mesh.h"

#include <gtest/gtest.h>

namespace veradell::test {

using namespace engine;

namespace {

Vec3 vertex(const NavGeometry& g, std::size_t triangle, int corner) {
    // Two lookups: three indices per triangle, then three floats per vertex. Triangle 2, corner 1
    // reads index 7; if that holds 5, the position starts at float 15.
    const std::size_t i = static_cast<std::size_t>(g.indices()[triangle * 3 + corner]) * 3;
    return {g.vertices()[i], g.vertices()[i + 1], g.vertices()[i + 2]};
}

Vec3 front(const NavGeometry& g, std::size_t triangle) {
    const Vec3 a = vertex(g, triangle, 0);
    // Swapping two corners flips this direction, which is how a wrong winding shows.
    return Vec3::cross(vertex(g, triangle, 1) - a, vertex(g, triangle, 2) - a).normalized();
}

struct PlacementCase {
    const char* what;
    Mat4 localToWorld;
};

const PlacementCase kPlacements[] = {
    {"as it is", Mat4::identity()},
    {"moved and turned", Mat4::trs({3, 1, -2}, Quat::euler(20, 70, 10), {1, 2, 0.5f})},
    {"mirrored", Mat4::trs({0, 0, 0}, Quat::euler(0, 30, 0), {-1, 1, 1})},
};

TEST(NavGeometryTest, boxFacesPointOutAndItsSolidHoldsExactlyItsInside) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.what);
        NavGeometry g;
        // In local space the box spans x -1 to 1, y 0 to 2 and z -2 to 2; the probes below lie 0.1
        // to either side of these faces.
        g.addBox(c.localToWorld, {0, 1, 0}, {2, 2, 4}, true);
        ASSERT_EQ(g.triangleCount(), 12u);
        const Vec3 centre = c.localToWorld.multiplyPoint3x4({0, 1, 0});
        for (std::size_t t = 0; t < g.triangleCount(); ++t)
            EXPECT_GT(Vec3::dot(front(g, t), vertex(g, t, 0) - centre), 0.0f) << "triangle " << t;

        ASSERT_EQ(g.solids().size(), 1u);
        auto inside = [&](Vec3 local) {
            const Vec3 p = c.localToWorld.multiplyPoint3x4(local);
            // Plane normals point outwards, so a point is inside when it is in front of none of
            // them, give or take rounding.
            for (const Plane& plane : g.solids()[0].planes)
                if (plane.getDistanceToPoint(p) > 1e-4f) return false;
            return true;
        };
        EXPECT_TRUE(inside({0.9f, 1.9f, 1.9f}));
        EXPECT_FALSE(inside({1.1f, 1, 0}));
        EXPECT_FALSE(inside({0, -0.1f, 0}));
        EXPECT_FALSE(inside({0, 1, 2.1f}));
        EXPECT_TRUE(g.bounds().contains(c.localToWorld.multiplyPoint3x4({-1, 0, -2})));
    }
}

TEST(NavGeometryTest, meshTrianglesKeepTheirFrontUnderAMirror) {
    const auto grid = Mesh::primitive("grid");
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(c.what);
        NavGeometry g;
        g.addMesh(c.localToWorld, grid->vertices(), grid->triangles(), false);
        ASSERT_EQ(g.triangleCount(), grid->triangles().size() / 3);
        EXPECT_FALSE(g.hasWalkable());
        // Transformed as a direction, so the placement's translation does not tilt it.
        const Vec3 up = c.localToWorld.multiplyVector(Vec3::up());
        for (std::size_t t = 0; t < g.triangleCount(); ++t) EXPECT_GT(Vec3::dot(front(g, t), up), 0.0f);
    }
}

} // namespace
} // namespace veradell::test
