/*
 * Sizes a probe sphere from the camera's lens, casts it backwards from the pivot, and eases the
 * socket to the hit distance, or to TargetLength when nothing is hit.
 */
#include "game/character/camera/SpringArm.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace veradell::game {

void SpringArm::onAfterFrame() {
    if (Camera) {
        // The distance from the centre of the near plane to a corner.
        const float nearClip = Camera->nearClip;
        // Half the near plane's height: a 90 degree view, near distance 0.1 and multiplier 1 give
        // 0.1, and at aspect 1 the radius is about 0.141.
        const float h =
            std::tan(Camera->fieldOfView * 0.5f * engine::math::kDeg2Rad) * nearClip * CameraViewportExtentsMultipllier;
        const float w = h * Camera->aspect();
        CollisionRadius = std::sqrt(h * h + w * w);
        // Setting the camera back by the near distance puts its near plane at the socket, where
        // the sphere's centre stops.
        Camera->transform().setLocalPosition({0.0f, 0.0f, -nearClip});
    }

    float desiredLength = TargetLength;
    const engine::Vec3 backward = (-transform().forward()).normalized();
    engine::RaycastHit hit;
    if (engine::Physics::sphereCast(transform().position(), std::fmax(CollisionRadius, 0.001f), backward, hit,
                                    TargetLength, CollisionMask))
        desiredLength = hit.distance;

    CollisionSocket->setLocalPosition(engine::Vec3::smoothDamp(CollisionSocket->localPosition(),
                                                               {0.0f, 0.0f, -desiredLength}, _socketVelocity, SpeedDamp,
                                                               engine::math::kInfinity, engine::Time::delta()));
}

void SpringArm::describe(engine::FieldWriter& out) const {
    out.number("TargetLength", TargetLength);
    out.number("CollisionRadius", CollisionRadius);
}

} // namespace veradell::game
