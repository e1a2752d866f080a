/*
 * Mixes two local bone poses, or adds part of a pose's change from rest to another pose.
 */
#include "engine/anim/BonePose.h"

namespace engine {

BonePose blendPoses(const BonePose& a, const BonePose& b, float t) {
    return {Vec3::lerpUnclamped(a.position, b.position, t), Quat::lerp(a.rotation, b.rotation, t),
            Vec3::lerpUnclamped(a.scale, b.scale, t)};
}

BonePose addPoseDifference(const BonePose& base, const BonePose& rest, const BonePose& pose, float weight) {
    // The turn is relative to the rest rotation, so it is multiplied on the right of the base's;
    // weight 0 adds nothing.
    const Quat turn = Quat::lerp(Quat::identity(), rest.rotation.inverse() * pose.rotation, weight);
    return {base.position + (pose.position - rest.position) * weight, (base.rotation * turn).normalized(), base.scale};
}

} // namespace engine
