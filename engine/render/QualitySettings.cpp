/*
 * Holds the table of quality presets and gives static access to the settings in force, which live
 * in the current world's render system. Choosing a level replaces that whole state with a preset,
 * while the other setters change one field and leave the level number alone. Individual changes
 * must therefore follow setLevel to last, and the level number alone does not prove that the
 * preset's values still hold.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Returns a reference so that the setters below write into the render system's own state, not into
// a copy.
QualityState& state() { return World::current().system<RenderSystem>().quality(); }

} // namespace

QualityState QualityState::preset(int level) {
    struct Row {
        int pixelLights;
        ShadowQuality shadows;
        float shadowDistance;
        ShadowResolution shadowResolution;
        int antiAliasing;
        float lodBias;
        int vSync;
    };
    // Values follow the order of Row's members, and a row's index is its level, so the rows must
    // stay in step with names(). Index 2, "Medium", has one pixel light, hard shadows up to a
    // distance of 20 and a vSync of 1.
    static constexpr std::array<Row, QualitySettings::kLevelCount> rows{{
        {0, ShadowQuality::Disable, 15.0f, ShadowResolution::Low, 0, 0.3f, 0},
        {0, ShadowQuality::Disable, 20.0f, ShadowResolution::Low, 0, 0.4f, 0},
        {1, ShadowQuality::HardOnly, 20.0f, ShadowResolution::Low, 0, 0.7f, 1},
        {2, ShadowQuality::All, 40.0f, ShadowResolution::Medium, 0, 1.0f, 1},
        {3, ShadowQuality::All, 70.0f, ShadowResolution::High, 2, 1.5f, 1},
        {4, ShadowQuality::All, 150.0f, ShadowResolution::VeryHigh, 2, 2.0f, 1},
    }};
    // Out-of-range levels take the nearest row: -1 gives level 0. The clamped number is also what
    // gets stored as the level.
    const int clamped = math::clamp(level, 0, QualitySettings::kLevelCount - 1);
    const Row& row = rows[static_cast<std::size_t>(clamped)];
    QualityState s;
    s.level = clamped;
    s.pixelLightCount = row.pixelLights;
    s.shadows = row.shadows;
    s.shadowDistance = row.shadowDistance;
    s.shadowResolution = row.shadowResolution;
    s.antiAliasing = row.antiAliasing;
    s.lodBias = row.lodBias;
    s.vSyncCount = row.vSync;
    return s;
}

const std::array<std::string_view, QualitySettings::kLevelCount>& QualitySettings::names() {
    static constexpr std::array<std::string_view, kLevelCount> kNames{"Very Low", "Low",       "Medium",
                                                                      "High",     "Very High", "Ultra"};
    return kNames;
}

int QualitySettings::level() { return state().level; }
// Discards earlier single changes: after setShadowDistance(100), setLevel(3) brings the distance
// back to 40.
void QualitySettings::setLevel(int level) { state() = QualityState::preset(level); }
int QualitySettings::pixelLightCount() { return state().pixelLightCount; }
void QualitySettings::setPixelLightCount(int count) { state().pixelLightCount = count; }
ShadowQuality QualitySettings::shadows() { return state().shadows; }
void QualitySettings::setShadows(ShadowQuality shadows) { state().shadows = shadows; }
float QualitySettings::shadowDistance() { return state().shadowDistance; }
void QualitySettings::setShadowDistance(float distance) { state().shadowDistance = distance; }
ShadowResolution QualitySettings::shadowResolution() { return state().shadowResolution; }
void QualitySettings::setShadowResolution(ShadowResolution resolution) { state().shadowResolution = resolution; }
int QualitySettings::antiAliasing() { return state().antiAliasing; }
void QualitySettings::setAntiAliasing(int samples) { state().antiAliasing = samples; }
float QualitySettings::lodBias() { return state().lodBias; }
void QualitySettings::setLodBias(float bias) { state().lodBias = bias; }
int QualitySettings::vSyncCount() { return state().vSyncCount; }
void QualitySettings::setVSyncCount(int count) { state().vSyncCount = count; }

} // namespace engine
