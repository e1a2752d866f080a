/*
 * Runs once per frame to set how far the camera sits behind the rig's pivot. A sphere cast gives
 * the goal distance, the distance and velocity kept between frames turn that into a cut or an
 * eased move, and the result is written to the camera's position.
 */
#include "engine/kits/WallClipGuard.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/kits/OrbitCamera.h"
#include "engine/math/Scalar.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>

namespace engine {

void WallClipGuard::onEnable() {
    // Re-enabled after someone else moved the camera: start from the wanted distance again.
    m_distance = -1.0f;
    m_velocity = 0.0f;
}

std::optional<float> WallClipGuard::cast(Vec3 origin, Vec3 direction, float maxDistance) const {
    if (sphereCast) return sphereCast(origin, sphereRadius, direction, maxDistance, layerMask);
    RaycastHit hit;
    if (!world().system<PhysicsSystem>().sphereCast(origin, sphereRadius, direction, hit, maxDistance, layerMask,
                                                    false))
        return std::nullopt;
    return hit.distance;
}

void WallClipGuard::onAfterFrame() {
    OrbitCamera* rig = getComponent<OrbitCamera>();
    if (!rig || !rig->camera) return;
    const Transform& pivot = rig->pivotTransform();
    const Vec3 origin = pivot.position();
    const Vec3 back = pivot.rotation() * Vec3::back();
    const float wanted = rig->distance;

    const std::optional<float> hit = cast(origin, back, wanted);
    m_protecting = hit.has_value();
    // The rig's own distance has the last word: with margin 0.1 and minDistance 0.5, a hit at 3
    // gives 2.9 and a hit at 0.3 gives 0.5, but a wanted 0.4 stays 0.4.
    const float goal = hit ? std::min(wanted, std::max(*hit - margin, minDistance)) : wanted;

    // A negative distance means nothing has been placed yet, so the goal is taken without easing.
    if (m_distance < 0.0f || goal <= m_distance) {
        m_distance = goal;
        // Clearing the speed makes the next ease outwards start from rest.
        m_velocity = 0.0f;
    } else {
        m_distance = math::smoothDamp(m_distance, goal, m_velocity, returnTime, math::kInfinity, world().time().delta);
    }
    rig->camera->setPosition(origin + back * m_distance);
}

void WallClipGuard::describe(FieldWriter& out) const {
    out.number("currentDistance", m_distance);
    out.boolean("isProtecting", m_protecting);
}

} // namespace engine
