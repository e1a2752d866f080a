#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

// What the sky looks like with the sun at one height, before the weather.
struct SkyLook {
    Color top;
    Color horizon;
    Color ambient;
    Color light;          // the sun's, or the moon's once the sun is well down
    float lightIntensity; // of that light
    float fogDensity;     // squared-exponential fog, per metre
};

// Night below -18 degrees, twilight up to the horizon, golden low sun, full
// day above 30 degrees. Every colour brightens as the sun climbs.
SkyLook skyLookAt(float sunElevationDegrees);

// Clouds (0..1) grey and darken the sky and dim the light.
SkyLook overcast(const SkyLook& clear, float clouds);

// Rec. 709 luma of a linear colour.
float luminance(const Color& color);

// Unit vector from the ground towards the sun, in world axes (+x east,
// +y up, +z north), at `hours` local solar time on day `dayOfYear` (0 = 1
// January) seen from `latitude` degrees north.
Vec3 directionToSun(double hours, int dayOfYear, float latitude);

} // namespace engine
