/*
 * Copies the foot weights from animation parameters to the IK goals, then moves each goal onto the
 * ground found under it. A foot with no walkable ground in reach keeps the goal the animation gave
 * it.
 */
#include "game/character/IKFootPlacement.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace veradell::game {

void IKFootPlacement::onStart() { anim = getComponent<engine::AnimationController>(); }

void IKFootPlacement::onFrame() {
    if (anim && engine::Input::getKeyDown(engine::Key::Space)) anim->setBool("Walk", !anim->getBool("Walk"));
}

void IKFootPlacement::onAnimationIK(int) {
    if (!anim) return;
    const float left = anim->getFloat("IKLeftFootWeight");
    const float right = anim->getFloat("IKRightFootWeight");
    anim->setIKPositionWeight(engine::IKGoal::LeftFoot, left);
    anim->setIKRotationWeight(engine::IKGoal::LeftFoot, left);
    anim->setIKPositionWeight(engine::IKGoal::RightFoot, right);
    anim->setIKRotationWeight(engine::IKGoal::RightFoot, right);
    placeFoot(engine::IKGoal::LeftFoot);
    placeFoot(engine::IKGoal::RightFoot);
}

void IKFootPlacement::placeFoot(engine::IKGoal goal) {
    // Starting one unit above the goal also finds ground higher than the foot. With
    // DistanceToGround 0.1 the ray is 1.1 long and ends 0.1 below the goal.
    const engine::Vec3 origin = anim->getIKPosition(goal) + engine::Vec3::up();
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(origin, engine::Vec3::down(), DistanceToGround + 1.0f, layerMask, hit)) return;
    if (!hit.object() || !hit.object()->compareTag("Walkable")) return;
    anim->setIKPosition(goal, hit.point + engine::Vec3(0.0f, DistanceToGround, 0.0f));
    // Along the character's forward laid onto the surface, so the sole lies on a slope.
    const engine::Vec3 along = engine::Vec3::projectOnPlane(transform().forward(), hit.normal);
    // A forward parallel to the normal projects to zero, which gives no direction to look along,
    // so the plain forward is used then.
    anim->setIKRotation(
        goal, engine::Quat::lookRotation(along == engine::Vec3::zero() ? transform().forward() : along, hit.normal));
}

} // namespace veradell::game
