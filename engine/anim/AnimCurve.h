#pragma once

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0.0f; // normalised time in the state, 0..1
    float value = 0.0f;
};

// A piecewise-linear curve: straight lines between keys, flat before the
// first key and after the last.
struct AnimCurve {
    std::vector<CurveKey> keys; // in time order

    float evaluate(float time) const;
};

} // namespace engine
