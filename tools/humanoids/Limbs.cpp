/*
 * Shapes limbs as lathes with rounded ends and shares their vertices between neighbouring bones,
 * so that skin bends smoothly at the joints.
 */
#include "Limbs.h"

#include <algorithm>

namespace humanoids {

void addLimb(Primitive& part, const Limb& limb) {
    Vec3 axis = limb.to - limb.from;
    float length = humanoids::length(axis);
    Lathe lathe;
    lathe.origin = limb.from;
    lathe.axis = axis;
    lathe.side = limb.side;
    lathe.segments = limb.segments;

    // The lean is 0.5 at the joint and fades to 0 a quarter of the way in: at s = 0.1 it is 0.3.
    // The clamp holds it at 0.5 on the caps beyond either end.
    auto weightsAt = [&](float along) {
        float s = along / length;
        Weights w = Weights::only(limb.bone);
        if (limb.previous >= 0) w.lean(limb.previous, std::clamp((0.25f - s) * 2.0f, 0.0f, 0.5f));
        if (limb.next >= 0) w.lean(limb.next, std::clamp((s - 0.75f) * 2.0f, 0.0f, 0.5f));
        return w;
    };
    auto ring = [&](float along, float radius) {
        lathe.rings.push_back({along, radius, radius * limb.depth, weightsAt(along), {}, 0});
    };
    // Zero radius makes a pole, closing the cap.
    ring(-0.8f * limb.r0, 0);
    ring(-0.55f * limb.r0, 0.7f * limb.r0);
    ring(0, limb.r0);
    for (float s : {0.33f, 0.66f}) ring(s * length, limb.r0 + (limb.r1 - limb.r0) * s);
    ring(length, limb.r1);
    ring(length + 0.55f * limb.r1, 0.7f * limb.r1);
    ring(length + 0.8f * limb.r1, 0);
    addLathe(part, lathe);
}

Weights chainWeights(const std::vector<int>& bones, const std::vector<float>& heights, float y) {
    if (y >= heights.front()) return Weights::only(bones.front());
    for (std::size_t i = 0; i + 1 < bones.size(); ++i) {
        if (y >= heights[i + 1]) {
            // With joints at 1.2 and 1.0, y = 1.05 gives 0.75 to the lower bone.
            float toLower = (heights[i] - y) / (heights[i] - heights[i + 1]);
            return Weights::mix(bones[i], bones[i + 1], toLower);
        }
    }
    return Weights::only(bones.back());
}

} // namespace humanoids
