#include "game/character/MathfExtensions.h"

#include "engine/math/Scalar.h"

#include <cmath>

namespace veradell::game {

float MathfExtensions::ClampAngle(float angle, float min, float max) {
    // The fewest whole turns that bring it within -360..360; +-360 itself stays.
    if (angle > 360.0f) angle -= 360.0f * std::ceil((angle - 360.0f) / 360.0f);
    if (angle < -360.0f) angle += 360.0f * std::ceil((-360.0f - angle) / 360.0f);
    return engine::math::clamp(angle, min, max);
}

} // namespace veradell::game
