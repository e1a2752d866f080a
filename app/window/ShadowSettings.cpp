/*
 * Combines the quality level with a light's shadow kind, the stricter of the two deciding the
 * filter, and works out size and distance only when shadows are on.
 */
#include "app/window/ShadowSettings.h"

#include <algorithm>

namespace app {
namespace {

// Shorter reaches spread the map over too little ground to matter.
constexpr float kShortestShadowDistance = 1.0f;

ShadowFilter filterOf(engine::ShadowQuality quality, engine::LightShadows light) {
    // Off is tested first, so HardOnly with a light of None gives Off, while HardOnly with a soft
    // light falls through to Hard.
    if (quality == engine::ShadowQuality::Disable || light == engine::LightShadows::None) return ShadowFilter::Off;
    if (quality == engine::ShadowQuality::HardOnly || light == engine::LightShadows::Hard) return ShadowFilter::Hard;
    return ShadowFilter::Soft;
}

} // namespace

ShadowSettings shadowSettings(const engine::QualityState& quality, engine::LightShadows light) {
    const ShadowFilter filter = filterOf(quality.shadows, light);
    // The defaults carry resolution 0 and distance 0, so the filter must be checked before a map
    // is made from them.
    if (filter == ShadowFilter::Off) return {};
    return {filter, shadowMapSize(quality.shadowResolution), std::max(quality.shadowDistance, kShortestShadowDistance)};
}

int shadowMapSize(engine::ShadowResolution resolution) {
    switch (resolution) {
    case engine::ShadowResolution::Low: return 512;
    case engine::ShadowResolution::Medium: return 1024;
    case engine::ShadowResolution::High: return 2048;
    case engine::ShadowResolution::VeryHigh: return 4096;
    }
    // A value outside the enum gets the Medium size.
    return 1024;
}

} // namespace app
