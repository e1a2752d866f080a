/*
 * Bends an already animated pose towards its goals, working from the bones' current positions and
 * rotations. A pass turns the head and then solves both legs with the law of cosines, and does
 * nothing unless an active AnimationController on the object has ikPass set. In a leg the position
 * goal comes before the rotation goal, because turning hip and knee carries the foot along.
 */
#include "engine/kits/HumanoidIK.h"

#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kReachSlack = 1e-4f; // keeps a fully stretched leg from flipping its knee

} // namespace

void HumanoidIK::onAfterFrame() {
    const auto* anim = getComponent<AnimationController>();
    if (!anim || !anim->isActiveAndEnabled() || !anim->ikPass) return;
    lookAt(*anim);
    reach(*anim, IKGoal::LeftFoot, HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg);
    reach(*anim, IKGoal::RightFoot, HumanBone::RightUpperLeg, HumanBone::RightLowerLeg);
}

void HumanoidIK::lookAt(const AnimationController& anim) {
    Transform* head = anim.boneTransform(HumanBone::Head);
    const auto target = anim.lookAtPosition();
    if (!head || !target || anim.lookAtWeight() <= 0.0f) return;
    const Vec3 toTarget = *target - head->position();
    if (toTarget == Vec3::zero()) return;
    const Vec3 body = transform().forward();
    const float angle = Vec3::angle(body, toTarget);
    Quat turn = Quat::fromToRotation(body, toTarget);
    // Scales the turn back to the limit: a target 90 degrees off with a limit of 60 uses two
    // thirds of the turn.
    if (angle > maxHeadAngle) turn = Quat::slerp(Quat::identity(), turn, maxHeadAngle / angle);
    const Quat wanted = Quat::fromToRotation(head->forward(), turn * body) * head->rotation();
    head->setRotation(Quat::slerp(head->rotation(), wanted, anim.lookAtWeight()));
}

// Two-bone IK in the plane the knee bends in, forward of the body.
void HumanoidIK::reach(const AnimationController& anim, IKGoal goal, HumanBone upper, HumanBone lower) {
    const IKGoalState& state = anim.ikGoal(goal);
    Transform* hip = anim.boneTransform(upper);
    Transform* knee = anim.boneTransform(lower);
    Transform* foot = anim.boneTransform(boneOf(goal));
    if (!hip || !knee || !foot) return;

    if (state.position && state.positionWeight > 0.0f) {
        const Vec3 target = Vec3::lerp(foot->position(), *state.position, state.positionWeight);
        const float thigh = Vec3::distance(hip->position(), knee->position());
        const float shin = Vec3::distance(knee->position(), foot->position());
        const Vec3 toTarget = target - hip->position();
        // Keeps the three lengths a possible triangle: a thigh of 0.5 and a shin of 0.4 allow
        // distances from 0.1001 to 0.8999, however far the target is.
        const float distance =
            math::clamp(toTarget.length(), std::fabs(thigh - shin) + kReachSlack, thigh + shin - kReachSlack);
        const Vec3 along = toTarget.normalized();
        if (along == Vec3::zero() || thigh <= 0.0f || shin <= 0.0f) return;
        // The angle at the hip between the thigh and the target line; with 0.5 for both bones and
        // the distance, the cosine is 0.5 and the angle 60 degrees.
        const float cosine = (thigh * thigh + distance * distance - shin * shin) / (2.0f * thigh * distance);
        const float hipAngle = std::acos(math::clamp(cosine, -1.0f, 1.0f)) * math::kRad2Deg;
        Vec3 bendAxis = Vec3::cross(along, transform().forward()).normalized();
        if (bendAxis == Vec3::zero()) bendAxis = transform().right();
        Vec3 kneeWanted = hip->position() + Quat::angleAxis(hipAngle, bendAxis) * along * thigh;
        const Vec3 other = hip->position() + Quat::angleAxis(-hipAngle, bendAxis) * along * thigh;
        // Both bends suit the target; the one with its knee further forward wins.
        if (Vec3::dot(other - kneeWanted, transform().forward()) > 0.0f) kneeWanted = other;

        hip->setRotation(Quat::fromToRotation(knee->position() - hip->position(), kneeWanted - hip->position()) *
                         hip->rotation());
        // Runs after the hip turn and reads the positions it produced; beyond reach, the shin just
        // points at the target.
        knee->setRotation(Quat::fromToRotation(foot->position() - knee->position(), target - knee->position()) *
                          knee->rotation());
    }
    if (state.rotation && state.rotationWeight > 0.0f) {
        // The goal's rotation relative to the body, applied on top of the animated foot: a goal
        // equal to the body's rotation leaves the foot as it is.
        const Quat tilt = *state.rotation * transform().rotation().inverse();
        foot->setRotation(Quat::slerp(foot->rotation(), tilt * foot->rotation(), state.rotationWeight));
    }
}

} // namespace engine
