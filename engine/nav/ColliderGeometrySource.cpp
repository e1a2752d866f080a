/*
 * Walks the colliders under the world's root objects and adds the solid, unmoving ones to a
 * NavGeometry. Each shape is reduced to a box or a triangle mesh, with a flag telling whether it
 * may be walked on. Results are appended to out, which is not cleared first.
 */
#include "engine/nav/ColliderGeometrySource.h"

#include "engine/assets/Mesh.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

void ColliderGeometrySource::collect(const World& world, std::uint32_t walkableMask, NavGeometry& out) const {
    for (SceneObject* root : world.roots())
        for (Collider* collider : root->getComponentsInChildren<Collider>()) {
            if (!collider->isActiveAndEnabled() || collider->isTrigger || collider->attachedRigidBody()) continue;
            // A character's capsule walks about with it: no part of the ground.
            if (dynamic_cast<const CharacterCapsule*>(collider)) continue;
            const int layer = collider->object().layer();
            // The range test comes first because shifting by a negative or too large count is
            // undefined. Mask 5 makes layers 0 and 2 walkable; colliders on other layers are still
            // added, as obstacles.
            const bool walkable = layer >= 0 && layer < 32 && (walkableMask & (1u << layer)) != 0;
            const Mat4 localToWorld = collider->transform().localToWorldMatrix();
            const ColliderShape shape = collider->shape();
            switch (shape.kind) {
            case ShapeKind::Box: out.addBox(localToWorld, collider->center, shape.size, walkable); break;
            case ShapeKind::Mesh:
                if (shape.mesh) out.addMesh(localToWorld, shape.mesh->vertices(), shape.mesh->triangles(), walkable);
                break;
            case ShapeKind::Sphere:
                out.addBox(localToWorld, collider->center, Vec3::one() * (shape.radius * 2.0f), false);
                break;
            case ShapeKind::Capsule: {
                Vec3 size = Vec3::one() * (shape.radius * 2.0f);
                // Other directions would make Vec3's index throw, so they leave a cube. Radius 0.5
                // and height 2 along y give 1 x 2 x 1.
                if (shape.direction >= 0 && shape.direction < 3)
                    size[shape.direction] = std::max(shape.height, size[shape.direction]);
                out.addBox(localToWorld, collider->center, size, false);
                break;
            }
            }
        }
}

} // namespace engine
