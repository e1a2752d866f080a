#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

// The root of a screen overlay of widgets. Canvases with a higher sorting
// order are drawn over (and take the pointer before) those below. Widgets
// are laid out in canvas units, which scaleFactor turns into pixels.
class Canvas : public ComponentOf<Canvas> {
public:
    int sortingOrder = 0;
    Vec2 referenceSize{1280.0f, 720.0f};
    // Off: one canvas unit is one pixel whatever the screen.
    bool scaleWithScreenSize = true;
    // 0 scales with the screen's width, 1 with its height, between blends them.
    float matchWidthOrHeight = 0.0f;

    // Pixels per canvas unit on a screen of that size.
    float scaleFactor(Vec2 screenSize) const;
    // Not nested inside another canvas: it covers the whole screen.
    bool isRootCanvas() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
