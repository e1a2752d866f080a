#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle: corner (x, y) and size. Screen rectangles have
// their corner at the top left with y down; canvas and texture rectangles
// say which way they run where they are used.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Left and top edges inside, right and bottom edges outside.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }

    friend constexpr bool operator==(const UiRect&, const UiRect&) = default;
};

} // namespace engine
