#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Layers.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

// Keeps the camera of the OrbitCamera on the same object from going through
// walls: each frame, after the rig has placed the camera, a sphere is cast
// from the pivot back towards the wanted camera position against layerMask.
// On a hit the camera is pulled in at once to the hit distance less margin
// (never nearer than minDistance); once the way is clear it eases back out.
class WallClipGuard : public ComponentOf<WallClipGuard> {
public:
    // After the rig (and every other after-frame callback of default order).
    static constexpr int kExecutionOrder = 100;

    // How far a sphere travels from origin along a unit direction before it
    // touches something on the mask, or nothing within maxDistance.
    using SphereCast = std::function<std::optional<float>(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                          std::uint32_t layerMask)>;

    std::uint32_t layerMask = Layers::kDefaultRaycastLayers;
    float sphereRadius = 0.1f;
    float margin = 0.1f;
    float minDistance = 0.5f;
    float returnTime = 0.4f; // smoothing time of easing back out
    SphereCast sphereCast;   // empty: the physics world's sphere cast, triggers left out

    // The camera's distance from the pivot as last placed; negative before the first frame.
    float currentDistance() const { return m_distance; }
    // Something was in the way in the last frame.
    bool isProtecting() const { return m_protecting; }

    void describe(FieldWriter& out) const override;
    void onEnable() override;
    void onAfterFrame() override;

private:
    std::optional<float> cast(Vec3 origin, Vec3 direction, float maxDistance) const;

    float m_distance = -1.0f;
    float m_velocity = 0.0f;
    bool m_protecting = false;
};

} // namespace engine
