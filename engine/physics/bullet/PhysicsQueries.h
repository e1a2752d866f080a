#pragma once

// Internal to engine/physics: ray, sweep and overlap queries on the Bullet
// world, reported in our own types. Rays and sweeps only read the world, so
// several threads may run them at once while nothing changes it.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <optional>
#include <vector>

class btCollisionObject;
class btCollisionWorld;
class btConvexShape;
struct btDbvtBroadphase;

namespace engine {

class Collider;
class SceneObject;

namespace physics {

struct SimObject;

// Which colliders a query may report.
struct QueryFilter {
    std::uint32_t layerMask = Layers::kAllLayers;
    bool includeTriggers = false;
    int matrixLayer = -1;                         // also keep to the collision matrix of this layer
    const SimObject* ignore = nullptr;            // never this object
    const SceneObject* ignoreHierarchy = nullptr; // nor colliders at or below this object

    bool acceptsObject(const btCollisionObject* object) const;
    // The collider hit, or null when the filter rejects it.
    Collider* accept(const btCollisionObject* object, int childIndex) const;
};

// How deep an object sits in a collider, and the way out.
struct Penetration {
    Vec3 normal; // pushes the object out
    float depth = 0.0f;
    const Collider* collider = nullptr; // the one sunk into
};

class PhysicsQueries {
public:
    explicit PhysicsQueries(btCollisionWorld& world) : m_world(world) {}

    // Direction need not be unit length; a zero direction finds nothing.
    std::optional<RaycastHit> ray(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) const;
    // One hit per collider (its nearest), nearest first.
    std::vector<RaycastHit> rayAll(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) const;
    std::optional<RaycastHit> sphereSweep(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                          const QueryFilter& filter) const;
    // The first hit of a shape moved along a unit direction. With
    // ignoreReceding, surfaces the shape moves away from or along are passed.
    std::optional<RaycastHit> sweep(const btConvexShape& shape, Vec3 origin, Quat rotation, Vec3 direction,
                                    float distance, const QueryFilter& filter, bool ignoreReceding) const;
    // Colliders touching the sphere, by the distance of their objects from the
    // centre, then in creation order.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, const QueryFilter& filter) const;
    // Where the object (at its current pose) sinks into others.
    std::vector<Penetration> penetrations(const btCollisionObject& object, const QueryFilter& filter) const;

private:
    // How far along the unit direction the query can find anything, given the
    // box around everything in the world.
    float reach(Vec3 origin, Vec3 direction, float maxDistance, float padding) const;

    const btDbvtBroadphase& broadphase() const;

    btCollisionWorld& m_world;
};

} // namespace physics
} // namespace engine
