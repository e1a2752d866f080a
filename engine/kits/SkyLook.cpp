/*
 * Computes the sky's colours, light and fog from plain numbers, with no state kept between calls.
 * directionToSun gives the sun's place for a time, day and latitude; skyLookAt blends a table of
 * looks by the sun's elevation; overcast then applies clouds to the result.
 */
#include "engine/kits/SkyLook.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace engine {
namespace {

struct LookKey {
    float elevation;
    SkyLook look;
};

// In elevation order; each colour's luminance rises from key to key. The day
// key is the town's sky as it was painted before it had a clock.
constexpr LookKey kKeys[] = {
    {-18.0f,
     {{0.01f, 0.018f, 0.06f}, {0.03f, 0.045f, 0.1f}, {0.07f, 0.085f, 0.15f}, {0.5f, 0.6f, 0.9f}, 0.22f, 0.006f}},
    {-6.0f, {{0.07f, 0.09f, 0.22f}, {0.32f, 0.22f, 0.28f}, {0.11f, 0.11f, 0.18f}, {0.55f, 0.6f, 0.85f}, 0.25f, 0.005f}},
    {0.0f, {{0.22f, 0.32f, 0.58f}, {0.9f, 0.5f, 0.3f}, {0.28f, 0.26f, 0.29f}, {1.0f, 0.55f, 0.3f}, 0.3f, 0.0045f}},
    {10.0f, {{0.3f, 0.48f, 0.8f}, {0.85f, 0.75f, 0.65f}, {0.4f, 0.41f, 0.46f}, {1.0f, 0.85f, 0.65f}, 0.75f, 0.004f}},
    {30.0f, {{0.33f, 0.53f, 0.84f}, {0.66f, 0.81f, 0.92f}, {0.46f, 0.5f, 0.58f}, {1.0f, 0.98f, 0.94f}, 1.0f, 0.0035f}},
};

SkyLook mix(const SkyLook& a, const SkyLook& b, float t) {
    return {Color::lerp(a.top, b.top, t),
            Color::lerp(a.horizon, b.horizon, t),
            Color::lerp(a.ambient, b.ambient, t),
            Color::lerp(a.light, b.light, t),
            math::lerp(a.lightIntensity, b.lightIntensity, t),
            math::lerp(a.fogDensity, b.fogDensity, t)};
}

// The grey has the colour's own luminance, so the blend takes away hue without changing
// brightness; only darken does that.
Color greyed(const Color& c, float amount, float darken) {
    const float y = luminance(c);
    const Color grey{y, y, y, c.a};
    return Color::lerp(c, grey, amount) * (1.0f - darken);
}

} // namespace

float luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

SkyLook skyLookAt(float elevation) {
    constexpr int count = static_cast<int>(std::size(kKeys));
    if (elevation <= kKeys[0].elevation) return kKeys[0].look;
    for (int i = 1; i < count; ++i) {
        if (elevation < kKeys[i].elevation) {
            // At 5 degrees, between the keys at 0 and 10, t is 0.5 and the light intensity (0.3 +
            // 0.75) / 2 = 0.525. Key elevations must rise strictly, or this divides by zero.
            const float t = (elevation - kKeys[i - 1].elevation) / (kKeys[i].elevation - kKeys[i - 1].elevation);
            return mix(kKeys[i - 1].look, kKeys[i].look, t);
        }
    }
    return kKeys[count - 1].look;
}

SkyLook overcast(const SkyLook& clear, float clouds) {
    const float c = math::clamp01(clouds);
    // Starts as a copy because the light's colour and the fog density pass through unchanged.
    SkyLook look = clear;
    look.top = greyed(clear.top, 0.8f * c, 0.35f * c);
    look.horizon = greyed(clear.horizon, 0.7f * c, 0.25f * c);
    look.ambient = greyed(clear.ambient, 0.5f * c, 0.1f * c);
    // Full cloud leaves 30 percent of the light.
    look.lightIntensity = clear.lightIntensity * (1.0f - 0.7f * c);
    return look;
}

Vec3 directionToSun(double hours, int dayOfYear, float latitude) {
    constexpr double kDegrees = std::numbers::pi / 180.0;
    // The sun's tilt north or south of the equator. The 10 puts the lowest value, -23.44 degrees,
    // ten days before 1 January; around day 172 the cosine is close to -1 and the tilt close to
    // +23.44.
    const double declination = -23.44 * kDegrees * std::cos(2.0 * std::numbers::pi * (dayOfYear + 10) / 365.0);
    // The sky turns 15 degrees an hour, counted from noon: 6:00 gives -90, which makes east
    // positive, and 18:00 gives +90.
    const double hourAngle = (hours - 12.0) * 15.0 * kDegrees;
    const double phi = latitude * kDegrees;
    const double east = -std::cos(declination) * std::sin(hourAngle);
    const double north =
        std::sin(declination) * std::cos(phi) - std::cos(declination) * std::sin(phi) * std::cos(hourAngle);
    const double up =
        std::sin(declination) * std::sin(phi) + std::cos(declination) * std::cos(phi) * std::cos(hourAngle);
    // The parts already form a unit vector; this removes the rounding left by the conversion to
    // float.
    return Vec3(static_cast<float>(east), static_cast<float>(up), static_cast<float>(north)).normalized();
}

} // namespace engine
