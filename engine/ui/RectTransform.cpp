/*
 * Resolves widget rectangles by recursing up the parents to the root canvas, then placing each
 * RectTransform inside its parent's result. Nothing is cached, so each query walks the hierarchy
 * again and sees the current fields. Layout runs in canvas units with y up; the root canvas's
 * scale converts to and from pixels, and y is flipped at the screen-facing functions. setSize and
 * setScreenPosition solve the placement equations backwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vec2 scaled(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// In a 200x100 parent at the origin, the default fields put both anchors and the pivot at (100,
// 50); the own size is 100x100, so the corner lands at (50, 0).
UiRect place(const RectTransform& r, const UiRect& parent) {
    const Vec2 origin = parent.position();
    const Vec2 size = parent.size();
    const Vec2 anchorLow = origin + scaled(r.anchorMin, size);
    const Vec2 anchorHigh = origin + scaled(r.anchorMax, size);
    const Vec2 own = anchorHigh - anchorLow + r.sizeDelta;
    const Vec2 pivotAt = anchorLow + scaled(anchorHigh - anchorLow, r.pivot) + r.anchoredPosition;
    const Vec2 corner = pivotAt - scaled(own, r.pivot);
    return {corner.x, corner.y, own.x, own.y};
}

// The rectangle of an object in canvas units; an object without a
// RectTransform takes its parent's.
UiRect layout(const SceneObject& object, Vec2 canvasSize) {
    // A root canvas ends the recursion and fills the screen, whatever its own RectTransform says.
    if (const auto* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return {0.0f, 0.0f, canvasSize.x, canvasSize.y};
    const Transform* parent = object.transform().parent();
    const UiRect parentRect =
        parent ? layout(parent->object(), canvasSize) : UiRect{0.0f, 0.0f, canvasSize.x, canvasSize.y};
    const auto* rect = object.getComponent<RectTransform>();
    return rect ? place(*rect, parentRect) : parentRect;
}

UiRect parentRectOf(const RectTransform& r, Vec2 canvasSize) {
    const Transform* parent = r.transform().parent();
    return parent ? layout(parent->object(), canvasSize) : UiRect{0.0f, 0.0f, canvasSize.x, canvasSize.y};
}

} // namespace

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // The walk goes on past the first canvas, so the last one found, the outermost, wins.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* canvas = t->object().getComponent<Canvas>()) found = canvas;
    return found;
}

float RectTransform::scale(Vec2 size) const {
    const Canvas* canvas = rootCanvas();
    return canvas ? canvas->scaleFactor(size) : 1.0f;
}

UiRect RectTransform::canvasRect(Vec2 size) const { return layout(object(), size / scale(size)); }

UiRect RectTransform::screenRect(Vec2 size) const {
    const float s = scale(size);
    const UiRect r = layout(object(), size / s);
    // The flip makes the rectangle's upper edge, yMax, the y of its top-left corner on screen.
    return {r.x * s, size.y - r.yMax() * s, r.width * s, r.height * s};
}

Vec2 RectTransform::screenSize() const {
    const DeviceInfo& device = world().service<DeviceInfo>();
    return {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())};
}

float RectTransform::width() const { return canvasRect(screenSize()).width; }

float RectTransform::height() const { return canvasRect(screenSize()).height; }

void RectTransform::setSize(float width, float height) {
    const Vec2 size = screenSize();
    const UiRect parent = parentRectOf(*this, size / scale(size));
    // Inverse of the size step in place(): with anchors 0 to 1 across a 300-wide parent, a width
    // of 200 needs a sizeDelta.x of -100. anchoredPosition is untouched, so the rectangle grows
    // about its pivot.
    sizeDelta = Vec2{width, height} - scaled(anchorMax - anchorMin, parent.size());
}

void RectTransform::setScreenPosition(Vec2 screenPoint) {
    const Vec2 size = screenSize();
    const float s = scale(size);
    const UiRect parent = parentRectOf(*this, size / s);
    // Undoes the conversion in screenRect: pixels to canvas units, y up again.
    const Vec2 target{screenPoint.x / s, (size.y - screenPoint.y) / s};
    const Vec2 anchorLow = parent.position() + scaled(anchorMin, parent.size());
    const Vec2 anchorHigh = parent.position() + scaled(anchorMax, parent.size());
    anchoredPosition = target - (anchorLow + scaled(anchorHigh - anchorLow, pivot));
}

} // namespace engine
