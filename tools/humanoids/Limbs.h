#pragma once

#include "Mesh.h"

namespace humanoids {

// A tube from `from` to `to` on `bone`, its ends rounded. Its first quarter
// leans half-way towards `previous` and its last quarter towards `next` (-1
// for none), so joints bend without tearing.
struct Limb {
    Vec3 from, to;
    float r0 = 0, r1 = 0;
    int bone = 0;
    int previous = -1;
    int next = -1;
    float depth = 1; // the section's depth over its width
    int segments = 8;
    Vec3 side{1, 0, 0};
};

void addLimb(Primitive& part, const Limb& limb);

// The weight of a point on a bone chain whose joints sit at `heights` (top
// first): linear blends between neighbouring bones.
Weights chainWeights(const std::vector<int>& bones, const std::vector<float>& heights, float y);

} // namespace humanoids
