/*
 * Turns a collider description and an object's scale into a newly allocated Bullet shape that the
 * caller owns. buildShape makes the scale non-negative, then picks a builder by kind. The builders
 * bake that scale into sizes or vertices, so none is left for Bullet to apply. Box, sphere and
 * capsule sizes have a small lower bound, so a zero scale still leaves some thickness.
 */
#include "engine/physics/bullet/ShapeBuilder.h"

#include "engine/assets/Mesh.h"
#include "engine/physics/bullet/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

constexpr float kMinimumSize = 0.001f;
constexpr float kDefaultMargin = 0.04f;

// A triangle mesh shape that owns the triangles it was built from.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base keeps a raw pointer to the triangles. It is constructed before the member takes
    // them over, so get() still sees them.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : btBvhTriangleMeshShape(triangles.get(), true), m_triangles(std::move(triangles)) {}

private:
    std::unique_ptr<btTriangleMesh> m_triangles;
};

std::unique_ptr<btCollisionShape> boxShape(Vec3 size, Vec3 scale) {
    // Bullet takes half extents: a size of 0.1 at scale 1 gives 0.05, and the margin below becomes
    // 0.0125 instead of 0.04.
    Vec3 half = Vec3::max(Vec3::scale(size, scale) * 0.5f, Vec3(kMinimumSize, kMinimumSize, kMinimumSize));
    auto box = std::make_unique<btBoxShape>(toBullet(half));
    // The margin lies inside a box; thin boxes need a thinner one.
    box->setMargin(std::min(kDefaultMargin, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

std::unique_ptr<btCollisionShape> capsuleShape(const ColliderShape& shape, Vec3 scale) {
    const int axis = std::clamp(shape.direction, 0, 2);
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = std::max(shape.radius * across, kMinimumSize);
    // The height includes both caps, while Bullet wants the distance between their centres: height
    // 2 and radius 0.5 give 1. A height below the diameter gives 0, a sphere.
    const float middle = std::max(shape.height * along - 2.0f * radius, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, middle);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, middle);
    return std::make_unique<btCapsuleShape>(radius, middle);
}

std::unique_ptr<btCollisionShape> meshShape(const Mesh* mesh, Vec3 scale) {
    if (!mesh || mesh->triangles().empty()) return nullptr;
    auto triangles = std::make_unique<btTriangleMesh>();
    const auto& vertices = mesh->vertices();
    const auto& indices = mesh->triangles();
    // Leftover indices that complete no triangle are dropped: 7 indices give 2 triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        triangles->addTriangle(toBullet(Vec3::scale(vertices[indices[i]], scale)),
                               toBullet(Vec3::scale(vertices[indices[i + 1]], scale)),
                               toBullet(Vec3::scale(vertices[indices[i + 2]], scale)));
    }
    return std::make_unique<OwnedMeshShape>(std::move(triangles));
}

} // namespace

std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& shape, Vec3 scale) {
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (shape.kind) {
    case ShapeKind::Box: return boxShape(shape.size, scale);
    case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(
            std::max(shape.radius * std::max({scale.x, scale.y, scale.z}), kMinimumSize));
    case ShapeKind::Capsule: return capsuleShape(shape, scale);
    case ShapeKind::Mesh: return meshShape(shape.mesh.get(), scale);
    }
    return nullptr;
}

} // namespace engine::physics
