#pragma once

#include "engine/math/Scalar.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Linear RGBA, each channel nominally 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Channel by channel, alpha included; t clamped to 0..1.
    static constexpr Color lerp(const Color& from, const Color& to, float t);

    // "#RGB", "#RRGGBB" or "#RRGGBBAA", hex digits in either case; nothing else is accepted.
    static std::optional<Color> fromHtml(std::string_view text);
    // "#RRGGBB" in upper case, channels clamped to 0..1; alpha is left out.
    std::string toHtml() const;

    // Exact, channel by channel.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Every channel, alpha included.
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

constexpr Color Color::lerp(const Color& from, const Color& to, float t) {
    t = math::clamp01(t);
    return {math::lerpUnclamped(from.r, to.r, t), math::lerpUnclamped(from.g, to.g, t),
            math::lerpUnclamped(from.b, to.b, t), math::lerpUnclamped(from.a, to.a, t)};
}

} // namespace engine
