#include "app/window/SkyPaint.h"

#include "engine/kits/SkySystem.h"

namespace app {
namespace {

// Light from all around, brighter from the sky than from the ground, so that
// unlit sides keep their colour and their shape.
constexpr engine::Color kSkyAmbient{0.46f, 0.5f, 0.58f};
// The ground gives back this share of the sky's light, warmed by the earth.
constexpr engine::Color kGroundBounce{0.565f, 0.5f, 0.4f};
// What a camera that clears to its sky shows at the horizon's height.
constexpr engine::Color kSkyColor{0.53f, 0.70f, 0.88f};

engine::Color darker(const engine::Color& c) { return {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f}; }

} // namespace

SkyPaint skyPaint(const engine::SkySystem* sky) {
    SkyPaint paint;
    if (!sky) {
        // Lighter towards the horizon, deeper overhead.
        paint.horizon = engine::Color::lerp(kSkyColor, engine::Color::white(), 0.35f);
        paint.zenith = {kSkyColor.r * 0.62f, kSkyColor.g * 0.76f, kSkyColor.b * 0.95f};
        paint.skyAmbient = kSkyAmbient;
    } else {
        paint.horizon = sky->skyHorizonColor();
        paint.zenith = sky->skyTopColor();
        paint.skyAmbient = sky->ambientColor();
        paint.fog = sky->fogColor();
        paint.fogDensity = sky->fogDensity();
    }
    paint.below = darker(paint.horizon);
    paint.groundAmbient = paint.skyAmbient * kGroundBounce;
    return paint;
}

} // namespace app
