/*
 * Answers ray, sweep, overlap and penetration questions about the Bullet world. Rays, sweeps and
 * penetration tests walk the broadphase trees for candidate objects, run Bullet's narrow test on
 * those the filter admits and gather results in a collector; overlapSphere() leaves the walk to
 * Bullet's contactTest(). QueryFilter is asked twice: acceptsObject() on the whole object before
 * the costly test, and accept() on each result, once the child that was hit names a collider.
 * ray() builds on rayAll(), and sphereSweep() on sweep().
 */
#include "engine/physics/bullet/PhysicsQueries.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/BroadphaseWalk.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/SimObject.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {
namespace {

// Normals are directions, so only the rotation part of the object's transform is applied to a
// local one, not its position.
Vec3 worldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    return toVec3(inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal).normalized();
}

// For a compound of simple shapes, Bullet puts the index of the child that was hit in the triangle
// index. -1 stands for a hit that carries no part information.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Gathers every accepted hit along the ray. The closest fraction stays at its starting value, so a
// near hit does not cut off the tests of objects behind it.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const QueryFilter& filter, Vec3 origin, Vec3 direction, float length)
        : filter(filter), origin(origin), direction(direction), length(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = filter.accept(result.m_collisionObject, childIndexOf(result.m_localShapeInfo));
        if (!collider) return m_closestHitFraction;
        RaycastHit hit;
        // The fraction runs over the clipped length: 0.25 of a ray 40 long is a distance of 10.
        hit.distance = result.m_hitFraction * length;
        hit.point = origin + direction * hit.distance;
        hit.normal = worldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        hit.collider = collider;
        hits.push_back(hit);
        return m_closestHitFraction; // keep collecting
    }

    const QueryFilter& filter;
    Vec3 origin;
    Vec3 direction;
    float length;
    std::vector<RaycastHit> hits;
};

// Keeps only the nearest accepted hit. Lowering the closest fraction with each one lets Bullet
// drop farther candidates early.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const QueryFilter& filter, Vec3 direction, float length, bool ignoreReceding)
        : filter(filter), direction(direction), length(length), ignoreReceding(ignoreReceding) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* collider = filter.accept(result.m_hitCollisionObject, childIndexOf(result.m_localShapeInfo));
        if (!collider) return m_closestHitFraction;
        Vec3 normal = worldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        // Drops surfaces the shape slides along or moves away from. Moving along (1, 0, 0) over a
        // floor with normal (0, 1, 0) gives 0 and is dropped; falling along (0, -1, 0) gives -1
        // and is kept. The closest fraction is left alone, so a dropped surface hides nothing
        // behind it.
        if (ignoreReceding && Vec3::dot(normal, direction) > -1e-4f) return m_closestHitFraction;
        if (result.m_hitFraction >= m_closestHitFraction && found) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        found = true;
        hit.distance = result.m_hitFraction * length;
        hit.point = toVec3(result.m_hitPointLocal); // Bullet reports it in world space
        hit.normal = normal;
        hit.collider = collider;
        return m_closestHitFraction;
    }

    const QueryFilter& filter;
    Vec3 direction;
    float length;
    bool ignoreReceding;
    bool found = false;
    RaycastHit hit;
};

// Gathers contact points between self and other objects, each with a normal pointing from the
// other object towards self, which is the way to push self out.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    ContactCollector(const btCollisionObject& self, const QueryFilter& filter) : self(self), filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                             const btCollisionObjectWrapper* second, int, int secondIndex) override {
        // Self may come on either side; the other side's child index picks the collider, and the
        // normal is turned to match.
        const bool selfFirst = first->getCollisionObject() == &self;
        const btCollisionObjectWrapper* other = selfFirst ? second : first;
        Collider* collider = filter.accept(other->getCollisionObject(), selfFirst ? secondIndex : firstIndex);
        if (!collider) return 0;
        // The normal on the second object points towards the first.
        Vec3 out = toVec3(point.m_normalWorldOnB) * (selfFirst ? 1.0f : -1.0f);
        contacts.push_back({collider, out, point.getDistance()});
        return 0;
    }

    struct Found {
        Collider* collider;
        Vec3 normal;
        float distance;
    };
    const btCollisionObject& self;
    const QueryFilter& filter;
    std::vector<Found> contacts;
};

// Bullet's contact test builds its collision algorithms through the world's
// dispatcher, one thread at a time; each thread gets a dispatcher of its own.
struct ThreadDispatch {
    // A query holds a few algorithms and manifolds at a time; Bullet's
    // default pools (thousands, set up at once) would cost each thread megabytes.
    static btDefaultCollisionConstructionInfo smallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 32;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 32;
        return info;
    }

    // Declared before the dispatcher, which is built from its address and has to be destroyed
    // first.
    btDefaultCollisionConfiguration configuration{smallPools()};
    btCollisionDispatcher dispatcher{&configuration};
};

ThreadDispatch& threadDispatch() {
    thread_local ThreadDispatch dispatch;
    return dispatch;
}

// Hands each contact point on to the collector as Bullet's contact test does,
// with the first object the probe.
class ProbeResult : public btManifoldResult {
public:
    ProbeResult(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* other,
                ContactCollector& collector)
        : btManifoldResult(probe, other), m_collector(collector) {}

    // Replaces the base version, so no point is stored in a manifold here. An algorithm may take
    // the two objects the other way round from the wrappers; the manifold's first body shows that,
    // and the sides are swapped to match the normal, which lies on the manifold's second body.
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointInWorld, btScalar depth) override {
        const bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), normalOnB, depth);
        point.m_positionWorldOnB = pointInWorld;
        const btCollisionObjectWrapper* first = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* second = swapped ? m_body0Wrap : m_body1Wrap;
        const int firstIndex = swapped ? m_index1 : m_index0;
        const int secondIndex = swapped ? m_index0 : m_index1;
        m_collector.addSingleResult(point, first, 0, firstIndex, second, 0, secondIndex);
    }

private:
    ContactCollector& m_collector;
};

} // namespace

// Needs no child index, so it can turn an object away before its shape is tested.
bool QueryFilter::acceptsObject(const btCollisionObject* object) const {
    const SimObject* sim = SimObject::of(object);
    if (!sim || sim == ignore) return false;
    return includeTriggers || !sim->trigger;
}

// Null means the hit does not count. Layers are checked here, per collider, since the children of
// one body's shape can sit on objects with different layers.
Collider* QueryFilter::accept(const btCollisionObject* object, int childIndex) const {
    if (!acceptsObject(object)) return nullptr;
    Collider* collider = SimObject::of(object)->colliderAt(childIndex);
    if (!collider) return nullptr;
    const SceneObject& owner = collider->object();
    const int layer = owner.layer();
    // The range check comes first because shifting by a negative or too large layer is undefined.
    // Layer 3 tests the bit worth 8, so a mask of 8 admits layer 3 alone.
    if (layer < 0 || layer >= Layers::kCount || !(layerMask & (1u << layer))) return nullptr;
    // A negative matrixLayer turns the collision matrix check off.
    if (matrixLayer >= 0 && !Layers::layersCollide(matrixLayer, layer)) return nullptr;
    if (ignoreHierarchy && owner.transform().isChildOf(ignoreHierarchy->transform())) return nullptr;
    return collider;
}

// The cast is unchecked: the world must have been built with a btDbvtBroadphase.
const btDbvtBroadphase& PhysicsQueries::broadphase() const {
    return *static_cast<const btDbvtBroadphase*>(m_world.getBroadphase());
}

// Shortens a ray to where it leaves the box around everything in the broadphase, which gives even
// an infinite maxDistance a finite end. The box is widened by padding plus 1. With x bounds of -10
// to 10, no padding and a ray from x = -20 along +x, the sides lie at 9 and 31, so the reach is at
// most 31. A ray that misses the box gets 0.
float PhysicsQueries::reach(Vec3 origin, Vec3 direction, float maxDistance, float padding) const {
    btVector3 low, high;
    m_world.getBroadphase()->getBroadphaseAabb(low, high);
    const Vec3 lo = toVec3(low) - Vec3::one() * (padding + 1.0f);
    const Vec3 hi = toVec3(high) + Vec3::one() * (padding + 1.0f);
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray nearly parallel to these two sides is either between them all the way or misses
        // the box; dividing by its tiny component would blow up.
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return 0.0f;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    // Also true when the box lies wholly behind the origin: exit is then negative while enter
    // never falls below 0.
    if (enter > exit) return 0.0f;
    return std::min(maxDistance, exit);
}

// Returns each collider at most once, at its nearest hit, ordered by distance. A zero direction or
// a ray that misses the broadphase box gives an empty list.
std::vector<RaycastHit> PhysicsQueries::rayAll(Vec3 origin, Vec3 direction, float maxDistance,
                                               const QueryFilter& filter) const {
    direction = direction.normalized();
    const float length = direction == Vec3::zero() ? 0.0f : reach(origin, direction, maxDistance, 0.0f);
    // Written as a negation so that a NaN length is turned away too.
    if (!(length > 0.0f)) return {};
    RayCollector collector(filter, origin, direction, length);
    btTransform from;
    btTransform to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(toBullet(origin));
    to.setOrigin(toBullet(origin + direction * length));
    const btVector3 none(0, 0, 0);
    walkAlongRay(broadphase(), from.getOrigin(), to.getOrigin(), none, none, [&](btCollisionObject& object) {
        if (!collector.needsCollision(object.getBroadphaseHandle())) return;
        btCollisionWorld::rayTestSingle(from, to, &object, object.getCollisionShape(), object.getWorldTransform(),
                                        collector);
    });

    std::vector<RaycastHit> hits = std::move(collector.hits);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    std::vector<RaycastHit> nearest;
    // The list is sorted, so the first entry of a collider is its nearest: A at 2, B at 3 and A at
    // 5 leave A at 2 and B at 3.
    for (const RaycastHit& hit : hits) {
        bool seen = std::any_of(nearest.begin(), nearest.end(),
                                [&](const RaycastHit& kept) { return kept.collider == hit.collider; });
        if (!seen) nearest.push_back(hit);
    }
    return nearest;
}

std::optional<RaycastHit> PhysicsQueries::ray(Vec3 origin, Vec3 direction, float maxDistance,
                                              const QueryFilter& filter) const {
    auto hits = rayAll(origin, direction, maxDistance, filter);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// Direction must already have unit length, since distance is multiplied onto it. The result is the
// first accepted surface met, or nothing for a sweep of 1e-6 or shorter.
std::optional<RaycastHit> PhysicsQueries::sweep(const btConvexShape& shape, Vec3 origin, Quat rotation, Vec3 direction,
                                                float distance, const QueryFilter& filter, bool ignoreReceding) const {
    if (!(distance > 1e-6f) || direction == Vec3::zero()) return std::nullopt;
    SweepCollector collector(filter, direction, distance, ignoreReceding);
    const btTransform from = toBullet(origin, rotation);
    const btTransform to = toBullet(origin + direction * distance, rotation);
    // The walk carries the box along the path itself, so the bounds are taken with the rotation
    // alone; including the origin would shift them twice.
    btTransform turned;
    turned.setIdentity();
    turned.setRotation(from.getRotation());
    btVector3 low;
    btVector3 high;
    shape.getAabb(turned, low, high);
    walkAlongRay(broadphase(), from.getOrigin(), to.getOrigin(), low, high, [&](btCollisionObject& object) {
        // After a hit at fraction 0 nothing can be nearer, so the remaining objects are skipped.
        if (collector.m_closestHitFraction == btScalar(0) || !collector.needsCollision(object.getBroadphaseHandle()))
            return;
        btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), collector, btScalar(0));
    });
    if (!collector.found) return std::nullopt;
    return collector.hit;
}

std::optional<RaycastHit> PhysicsQueries::sphereSweep(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                      const QueryFilter& filter) const {
    direction = direction.normalized();
    if (direction == Vec3::zero()) return std::nullopt;
    // Padding by the radius keeps a sphere whose centre passes just outside the box, while its
    // surface reaches in, from being cut off.
    const float length = reach(origin, direction, maxDistance, radius);
    btSphereShape sphere(std::max(radius, 0.001f));
    return sweep(sphere, origin, Quat::identity(), direction, length, filter, false);
}

// Colliders come ordered by the distance from the centre to their object's position, not to their
// surface; equal distances fall back to the instance id to keep the order fixed.
std::vector<Collider*> PhysicsQueries::overlapSphere(Vec3 centre, float radius, const QueryFilter& filter) const {
    btSphereShape sphere(std::max(radius, 0.001f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(toBullet(centre, Quat::identity()));
    ContactCollector collector(probe, filter);
    m_world.contactTest(&probe, collector);

    struct Ranked {
        Collider* collider;
        float distance;
    };
    std::vector<Ranked> ranked;
    for (const auto& contact : collector.contacts) {
        // Points with a gap are left out; exact touching, at 0, counts as overlap.
        if (contact.distance > 0.0f) continue;
        bool seen =
            std::any_of(ranked.begin(), ranked.end(), [&](const Ranked& r) { return r.collider == contact.collider; });
        if (!seen)
            ranked.push_back({contact.collider, Vec3::distance(centre, contact.collider->transform().position())});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->instanceId() < b.collider->instanceId();
    });
    std::vector<Collider*> out;
    out.reserve(ranked.size());
    for (const Ranked& r : ranked) out.push_back(r.collider);
    return out;
}

// Gives one entry per contact point, so a collider can appear several times. The object may itself
// be in the world, and is skipped then.
std::vector<Penetration> PhysicsQueries::penetrations(const btCollisionObject& object,
                                                      const QueryFilter& filter) const {
    ContactCollector collector(object, filter);
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    btCollisionDispatcher& dispatcher = threadDispatch().dispatcher;
    walkInBox(broadphase(), low, high, [&](btCollisionObject& other) {
        if (&other == &object || !collector.needsCollision(other.getBroadphaseHandle())) return;
        const btCollisionObjectWrapper probeWrap(nullptr, object.getCollisionShape(), &object,
                                                 object.getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper otherWrap(nullptr, other.getCollisionShape(), &other, other.getWorldTransform(),
                                                 -1, -1);
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(&probeWrap, &otherWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return;
        ProbeResult result(&probeWrap, &otherWrap, collector);
        algorithm->processCollision(&probeWrap, &otherWrap, m_world.getDispatchInfo(), &result);
        // The algorithm sits in memory the dispatcher handed out, so it is destroyed by hand
        // before that memory is given back.
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    });
    // Only true penetration is kept, turned into a positive depth: a distance of -0.03 becomes
    // 0.03, while 0 is dropped.
    std::vector<Penetration> out;
    for (const auto& contact : collector.contacts)
        if (contact.distance < 0.0f) out.push_back({contact.normal, -contact.distance, contact.collider});
    return out;
}

} // namespace engine::physics
