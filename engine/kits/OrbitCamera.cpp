/*
 * Keeps a camera rig's yaw and pitch as two numbers and writes them out as rotations, so the
 * transforms follow the stored angles and not the reverse once onStart has read them. Each frame
 * turns the rig, moves it after the target and then places the camera, in that order, so that the
 * camera uses the pivot's pose of the same frame.
 */
#include "engine/kits/OrbitCamera.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Scalar.h"

namespace engine {
namespace {

// Euler angles read 0..360; pitches live in -180..180.
float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

} // namespace

void OrbitCamera::setYawPitch(float yaw, float pitch) {
    m_yaw = math::repeat(yaw, 360.0f);
    m_pitch = math::clamp(pitch, minPitch, maxPitch);
    applyRotation();
}

void OrbitCamera::onStart() {
    // Keep the rig's placed orientation.
    m_yaw = transform().localEulerAngles().y;
    // A rig placed looking 20 degrees up reads as 340. Without the signed form the clamp would
    // turn that into maxPitch.
    m_pitch = math::clamp(signedAngle(pivotTransform().localEulerAngles().x), minPitch, maxPitch);
}

Vec2 OrbitCamera::turnInput() const {
    if (isToucheMouse) {
        const InputSystem* input = world().findSystem<InputSystem>();
        if (!input || input->touchCount() == 0) return {};
        const Touch& touch = input->getTouch(0);
        if (touch.phase != TouchPhase::Moved) return {};
        // With the defaults a drag of 50 pixels gives 5 axis units, which turnSpeed makes 7.5
        // degrees.
        return touch.deltaPosition * touchSensitivity;
    }
    VirtualInputSystem& axes = world().system<VirtualInputSystem>();
    return {axes.getAxis("Mouse X"), axes.getAxis("Mouse Y")};
}

void OrbitCamera::applyRotation() {
    if (pivot) {
        transform().setLocalRotation(Quat::euler(0.0f, m_yaw, 0.0f));
        pivot->setLocalRotation(Quat::euler(m_pitch, 0.0f, 0.0f));
    } else {
        transform().setLocalRotation(Quat::euler(m_pitch, m_yaw, 0.0f));
    }
}

void OrbitCamera::onAfterFrame() {
    if (world().time().timeScale > 0.0f) {
        const Vec2 turn = turnInput();
        m_yaw = math::repeat(m_yaw + turn.x * turnSpeed, 360.0f);
        // Positive pitch looks down, so upward motion is subtracted unless inverted.
        m_pitch = math::clamp(m_pitch + (isInverted ? turn.y : -turn.y) * turnSpeed, minPitch, maxPitch);
    }
    // Runs while paused too, so angles from setYawPitch or onStart still hold.
    applyRotation();

    if (Transform* followed = target.get()) {
        const Vec3 goal = followed->position();
        // The smoothing carries its speed from frame to frame in m_followVelocity; a time of 0
        // skips it.
        if (followSmoothTime > 0.0f)
            transform().setPosition(Vec3::smoothDamp(transform().position(), goal, m_followVelocity, followSmoothTime,
                                                     math::kInfinity, world().time().delta));
        else
            transform().setPosition(goal);
    }

    if (Transform* view = camera.get()) {
        const Transform& p = pivotTransform();
        // The offset is turned by the pivot's rotation, so a positive pitch lifts the camera above
        // the pivot while it looks down at it.
        view->setPositionAndRotation(p.position() + p.rotation() * Vec3(0.0f, 0.0f, -distance), p.rotation());
    }
}

void OrbitCamera::describe(FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.number("yaw", m_yaw);
    out.number("pitch", m_pitch);
    out.number("distance", distance);
}

} // namespace engine
