#pragma once

#include "engine/core/System.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;

namespace physics {
class PhysicsScene;
}

// Owns the physics world of a World. Each fixed step it pushes objects that
// game code moved into the simulation, steps it once, writes the dynamic
// bodies' poses back to their Transforms and then sends trigger and
// collision callbacks. Queries see the colliders as of the last step, plus
// colliders added since.
class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void physicsStep(World& world, float step) override;

    // See the Physics facade.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                 bool includeTriggers);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                       bool includeTriggers);
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                    std::uint32_t layerMask, bool includeTriggers);
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask, bool includeTriggers);
    Vec3 gravity() const;
    void setGravity(Vec3 gravity);
    // Threads besides the stepping one that share out the capsule moves
    // queued for a step (see CharacterCapsule::queueSimpleMove); up to 3 by
    // default, as the machine's cores allow.
    int moveHelpers() const;
    void setMoveHelpers(int helpers);

    // For the components of the physics layer.
    physics::PhysicsScene& scene() { return *m_scene; }

private:
    std::unique_ptr<physics::PhysicsScene> m_scene;
};

} // namespace engine
