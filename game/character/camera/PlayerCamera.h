#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"

namespace veradell::game {

// Moves the camera rig's root after the player and turns the root (yaw) and
// the pivot below it (pitch).
class PlayerCamera : public engine::ComponentOf<PlayerCamera> {
public:
    float RotationSpeed = 0.0f;      // turn rate factor; 0 or less turns at once
    float PositionSmoothDamp = 0.0f; // smoothing time of the follow motion, seconds
    engine::Ref<engine::Transform> Rig;
    engine::Ref<engine::Transform> Pivot;
    engine::Ref<engine::Camera> Camera;
    engine::Vec3 _cameraVelocity;

    void SetPosition(engine::Vec3 position);
    // (pitch, yaw) in degrees.
    void SetControlRotation(engine::Vec2 controlRotation);
    void describe(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
