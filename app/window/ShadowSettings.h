#pragma once

#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"

namespace app {

enum class ShadowFilter { Off, Hard, Soft };

// How the sun's shadow map is made: its filter, its size in texels a side
// and how far from the camera it reaches, in metres.
struct ShadowSettings {
    ShadowFilter filter = ShadowFilter::Off;
    int resolution = 0;
    float distance = 0.0f;
};

// A light's own shadow kind, limited by the quality level: "hard only"
// makes soft shadows hard, "disable" turns every shadow off.
ShadowSettings shadowSettings(const engine::QualityState& quality, engine::LightShadows light);

// Texels a side of a shadow map.
int shadowMapSize(engine::ShadowResolution resolution);

} // namespace app
