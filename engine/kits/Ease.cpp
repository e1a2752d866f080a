/*
 * Computes each curve directly from t, with u = 1 - t mirroring the In shapes into the Out ones; t
 * itself is not clamped.
 */
#include "engine/kits/Ease.h"

#include "engine/math/Scalar.h"

#include <cmath>

namespace engine {

float applyEase(Ease ease, float t) {
    const float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - u * u;
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::OutBack: {
        constexpr float overshoot = 1.70158f;
        // At t = 0.5 this gives 1 - 0.338 + 0.425, about 1.088, already past the goal.
        return 1.0f - (overshoot + 1.0f) * u * u * u + overshoot * u * u;
    }
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(math::kPi * t);
    }
    return t;
}

} // namespace engine
