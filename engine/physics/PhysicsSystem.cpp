/*
 * Wraps the physics scene that the system owns: steps, gravity and helper counts pass straight
 * through, while queries first pack their mask and trigger choice into a QueryFilter. The
 * single-hit queries turn the scene's optional result into a bool and an out parameter.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

// The scene is created with the system, so m_scene is valid in every other method.
PhysicsSystem::PhysicsSystem() : m_scene(std::make_unique<physics::PhysicsScene>()) {}

// Defaulted here rather than in the header, because unique_ptr needs the complete PhysicsScene
// type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::physicsStep(World& world, float step) { m_scene->step(world, step); }

bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                            bool includeTriggers) {
    physics::QueryFilter filter;
    filter.layerMask = layerMask;
    filter.includeTriggers = includeTriggers;
    auto found = m_scene->queries().ray(origin, direction, maxDistance, filter);
    // On a miss the caller's hit keeps its old contents, so the return value must be checked
    // before reading it.
    if (found) hit = *found;
    return found.has_value();
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  std::uint32_t layerMask, bool includeTriggers) {
    physics::QueryFilter filter;
    filter.layerMask = layerMask;
    filter.includeTriggers = includeTriggers;
    return m_scene->queries().rayAll(origin, direction, maxDistance, filter);
}

bool PhysicsSystem::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                               std::uint32_t layerMask, bool includeTriggers) {
    physics::QueryFilter filter;
    filter.layerMask = layerMask;
    filter.includeTriggers = includeTriggers;
    // Same contract as raycast: hit is written only when the sweep finds something.
    auto found = m_scene->queries().sphereSweep(origin, radius, direction, maxDistance, filter);
    if (found) hit = *found;
    return found.has_value();
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask,
                                                    bool includeTriggers) {
    physics::QueryFilter filter;
    filter.layerMask = layerMask;
    filter.includeTriggers = includeTriggers;
    return m_scene->queries().overlapSphere(centre, radius, filter);
}

Vec3 PhysicsSystem::gravity() const { return m_scene->gravity(); }

void PhysicsSystem::setGravity(Vec3 gravity) { m_scene->setGravity(gravity); }

int PhysicsSystem::moveHelpers() const { return m_scene->moveHelpers(); }

void PhysicsSystem::setMoveHelpers(int helpers) { m_scene->setMoveHelpers(helpers); }

} // namespace engine
