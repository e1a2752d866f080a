#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// A bone's pose relative to its parent.
struct BonePose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

// From a (t = 0) to b (t = 1): positions and scales linearly, rotations by
// normalised lerp on the shorter arc, which is close to slerp for the small
// steps of a blend and much cheaper.
BonePose blendPoses(const BonePose& a, const BonePose& b, float t);

// `base` with `weight` of the turn and the move that `pose` makes from
// `rest` added on; the scale stays the base's.
BonePose addPoseDifference(const BonePose& base, const BonePose& rest, const BonePose& pose, float weight);

} // namespace engine
