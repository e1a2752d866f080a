/*
 * Reads a curve by finding the first key at or after the asked time and blending from the key
 * before it; without keys it gives 0.
 */
#include "engine/anim/AnimCurve.h"

#include "engine/math/Scalar.h"

namespace engine {

float AnimCurve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        if (time <= b.time) return math::lerp(a.value, b.value, math::inverseLerp(a.time, b.time, time));
    }
    return keys.back().value;
}

} // namespace engine
