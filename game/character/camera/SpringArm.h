#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"

#include <cstdint>

namespace veradell::game {

// Sets the distance between the pivot and the camera after each frame so
// that no wall comes between them: a sphere the size of the camera's near
// plane is cast back along the arm and the socket glides to where it stops.
class SpringArm : public engine::ComponentOf<SpringArm> {
public:
    float TargetLength = 3.0f;                      // arm length when nothing is in the way
    float SpeedDamp = 0.0f;                         // smoothing time of length changes, seconds
    engine::Ref<engine::Transform> CollisionSocket; // the end of the arm, parent of the camera
    float CollisionRadius = 0.25f;                  // recomputed each frame while a camera is set
    std::uint32_t CollisionMask = 0;                // layers that block the arm
    engine::Ref<engine::Camera> Camera;
    float CameraViewportExtentsMultipllier = 1.0f;
    engine::Vec3 _socketVelocity;

    void describe(engine::FieldWriter& out) const override;
    void onAfterFrame() override;
};

} // namespace veradell::game
