/*
 * Forwards each static call to the physics system of the current world, so game code can query
 * without holding a world or system. No state is kept here; results and gravity belong to that
 * system.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

// Looked up afresh on each call, so a change of current world takes effect at once and no
// reference outlives its system.
PhysicsSystem& currentSystem() { return World::current().system<PhysicsSystem>(); }

} // namespace

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                      bool includeTriggers) {
    return currentSystem().raycast(origin, direction, maxDistance, layerMask, hit, includeTriggers);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                            bool includeTriggers) {
    return currentSystem().raycastAll(origin, direction, maxDistance, layerMask, includeTriggers);
}

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, bool includeTriggers) {
    // Here hit comes before maxDistance, while raycast takes it after the mask; the order matters
    // when forwarding.
    return currentSystem().sphereCast(origin, radius, direction, hit, maxDistance, layerMask, includeTriggers);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask,
                                              bool includeTriggers) {
    return currentSystem().overlapSphere(centre, radius, layerMask, includeTriggers);
}

Vec3 Physics::gravity() { return currentSystem().gravity(); }

void Physics::setGravity(Vec3 gravity) { currentSystem().setGravity(gravity); }

} // namespace engine
