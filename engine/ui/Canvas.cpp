/*
 * Works out a canvas's pixel scale and whether it is nested, and registers it with the UiSystem
 * while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

float Canvas::scaleFactor(Vec2 screenSize) const {
    // Zero or negative sizes have no usable ratio or logarithm, so they fall back to one pixel per
    // unit.
    if (!scaleWithScreenSize || referenceSize.x <= 0.0f || referenceSize.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps the scale the same for a screen and its transpose.
    const float byWidth = std::log2(screenSize.x / referenceSize.x);
    const float byHeight = std::log2(screenSize.y / referenceSize.y);
    // With a 1280x720 reference, a 2560x720 screen gives logs 1 and 0: match 0 yields 2, match 1
    // yields 1, and 0.5 about 1.41.
    return std::exp2(math::lerp(byWidth, byHeight, matchWidthOrHeight));
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->object().getComponent<Canvas>()) return false;
    return true;
}

void Canvas::onEnable() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->registerCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->unregisterCanvas(*this);
}

} // namespace engine
