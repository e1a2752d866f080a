/*
 * Flies a rigid body by overwriting its velocity each physics step. The axes and the climb key
 * feed smoothed speeds, which form a local vector that is then turned into world space. The
 * heading is slerped separately and does not steer the velocity while a main camera exists.
 */
#include "game/vehicles/BroomstickControl.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "game/vehicles/BroomAxes.h"

namespace veradell::game {

void BroomstickControl::onStart() { rigidbodyC = getComponent<engine::RigidBody>(); }

void BroomstickControl::onPhysicsStep() {
    // Closes a tenth of the gap per step: at full axis and maxSpeed 10 the speed runs 0, 1, 1.9,
    // 2.71.
    curSpeed += (BroomAxis("Vertical") * maxSpeed - curSpeed) * 0.1f;
    if (engine::Input::getKey("space"))
        upSpeed += (maxSpeed - upSpeed) * 0.1f;
    else
        upSpeed = 0.0f;
    rotationBr = latSpeed + (BroomAxis("Horizontal") * maxSpeed - latSpeed) * 0.1f;
    engine::Transform& t = transform();
    t.setRotation(engine::Quat::slerp(t.rotation(), engine::Quat::euler(0.0f, rotationBr, 0.0f),
                                      engine::Time::delta() * damping));
    const engine::Camera* eye = engine::Camera::main();
    const engine::Vec3 local(latSpeed, upSpeed, curSpeed);
    // With no main camera the broom's own axes serve as the frame.
    targetVelocity = eye ? eye->transform().transformDirection(local) : t.transformDirection(local);
    if (rigidbodyC) rigidbodyC->setVelocity(targetVelocity);
}

void BroomstickControl::describe(engine::FieldWriter& out) const {
    out.number("curSpeed", curSpeed);
    out.number("upSpeed", upSpeed);
    out.number("rotationBr", rotationBr);
    out.vector("targetVelocity", targetVelocity);
}

} // namespace veradell::game
