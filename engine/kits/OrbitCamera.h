#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// A free-look rig on its own root object: the root follows the target and
// turns about the vertical axis (yaw), the pivot below it tilts (pitch), and
// the camera sits `distance` behind the pivot looking along it. Without a
// pivot the root takes both turns.
//
// Each frame (after the frame callbacks, so it sees where the target moved)
// the "Mouse X" and "Mouse Y" axes of the virtual input registry turn it by
// turnSpeed degrees per unit of axis; with isToucheMouse the first finger's
// drag does instead. Moving up tilts the view up unless isInverted. Nothing
// turns while the time scale is 0.
class OrbitCamera : public ComponentOf<OrbitCamera> {
public:
    Ref<Transform> target;
    Ref<Transform> pivot;
    Ref<Transform> camera;
    float distance = 4.0f;
    float minPitch = -45.0f;
    float maxPitch = 75.0f;
    float turnSpeed = 1.5f;
    float followSmoothTime = 0.1f; // seconds; 0 follows at once
    float touchSensitivity = 0.1f; // axis units per pixel of finger motion
    bool isInverted = false;
    bool isToucheMouse = false;

    float yaw() const { return m_yaw; }     // 0..360
    float pitch() const { return m_pitch; } // positive looks down
    // The pitch is clamped to the limits.
    void setYawPitch(float yaw, float pitch);
    // Where the pivot turns around, and the direction the camera is pushed back along.
    Transform& pivotTransform() const { return pivot ? *pivot : transform(); }

    void describe(FieldWriter& out) const override;
    void onStart() override;
    void onAfterFrame() override;

private:
    Vec2 turnInput() const;
    void applyRotation();

    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    Vec3 m_followVelocity;
};

} // namespace engine
