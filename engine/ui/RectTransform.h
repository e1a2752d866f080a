#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

// A widget's rectangle, laid out inside its parent's rectangle (the whole
// screen for a root canvas). As in common editors, anchors, pivot and
// positions run with y up: anchor (0, 0) is the parent's lower-left corner
// and (1, 1) its upper right. The anchors pick a point or area of the parent;
// sizeDelta is added to the anchor area's size; anchoredPosition places the
// pivot relative to the anchor point under the pivot. Units are canvas units.
class RectTransform : public ComponentOf<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    // In canvas units, y up from the canvas's lower-left corner.
    UiRect canvasRect(Vec2 screenSize) const;
    // In screen pixels, origin top-left, y down.
    UiRect screenRect(Vec2 screenSize) const;

    // Size in canvas units on the device's screen.
    float width() const;
    float height() const;
    // Keeps the anchors and changes sizeDelta so the rectangle has this size.
    void setSize(float width, float height);
    // Moves the pivot onto a screen point (pixels, origin top-left, y down).
    void setScreenPosition(Vec2 screenPoint);

    // The outermost canvas above (or on) this object, or null.
    Canvas* rootCanvas() const;
    // Pixels per canvas unit.
    float scale(Vec2 screenSize) const;

private:
    Vec2 screenSize() const;
};

} // namespace engine
