#pragma once

#include "engine/math/Vec3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;

// Facade over the current world's physics system. Directions need not be
// unit length; distances are in metres along them. A layer mask selects the
// layers of the colliders reported.
struct Physics {
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance.
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                        bool includeTriggers = false);
    // Every collider the ray passes through (its nearest hit each), nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              std::uint32_t layerMask = Layers::kDefaultRaycastLayers,
                                              bool includeTriggers = false);
    // Sweeps a sphere; the hit distance is how far its centre travelled.
    // Colliders the sphere overlaps at the start may be missed.
    static bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                           std::uint32_t layerMask = Layers::kDefaultRaycastLayers, bool includeTriggers = false);
    // Colliders touching the sphere, nearest object first (by the distance of
    // the collider's object from the centre), then in creation order.
    // Triggers are reported unless includeTriggers is false.
    static std::vector<Collider*> overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask = Layers::kAllLayers,
                                                bool includeTriggers = true);

    static Vec3 gravity();
    static void setGravity(Vec3 gravity);
};

} // namespace engine
