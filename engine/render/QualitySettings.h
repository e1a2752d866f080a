#pragma once

#include "engine/render/Light.h"

#include <array>
#include <string_view>

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };

// The graphics quality a world runs with (kept by its RenderSystem).
struct QualityState {
    int level = 3;
    int pixelLightCount = 2;
    ShadowQuality shadows = ShadowQuality::All;
    float shadowDistance = 40.0f;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    int antiAliasing = 0; // samples: 0, 2, 4 or 8
    float lodBias = 1.0f;
    int vSyncCount = 1; // 0: off; n: wait for every n-th vertical blank

    // The preset values of a level (clamped to 0..5).
    static QualityState preset(int level);
};

// Facade over the current world's quality state. Choosing a level applies
// its preset; the single settings can then be changed one by one.
struct QualitySettings {
    static constexpr int kLevelCount = 6;
    // "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
    static const std::array<std::string_view, kLevelCount>& names();

    static int level();
    // Levels outside 0..5 are clamped.
    static void setLevel(int level);
    static int pixelLightCount();
    static void setPixelLightCount(int count);
    static ShadowQuality shadows();
    static void setShadows(ShadowQuality shadows);
    static float shadowDistance();
    static void setShadowDistance(float distance);
    static ShadowResolution shadowResolution();
    static void setShadowResolution(ShadowResolution resolution);
    static int antiAliasing();
    static void setAntiAliasing(int samples);
    static float lodBias();
    static void setLodBias(float bias);
    static int vSyncCount();
    static void setVSyncCount(int count);
};

} // namespace engine
