/*
 * Copies an animator parameter, clamped to 0 to 1, into the alpha of the listed graphics after
 * each frame.
 */
#include "game/core/AnimatedAlpha.h"

#include "engine/math/Scalar.h"

namespace veradell::game {

void AnimatedAlpha::onAfterFrame() {
    if (!animator) return;
    const float alpha = engine::math::clamp01(animator->getFloat(parameter));
    for (const auto& graphic : graphics)
        if (graphic) graphic->color.a = alpha;
}

} // namespace veradell::game
