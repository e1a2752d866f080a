/*
 * Tests how the quality level and a light's own setting combine into the shadows that are drawn.
 * The first test walks through pairs of quality and light settings, the second reads filter, map
 * size and reach from the numbered presets, and the third varies the reach alone to find its lower
 * limit.
 */
#include "app/window/ShadowSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;
using app::ShadowFilter;

namespace {

TEST(ShadowSettings, theQualityLevelLimitsWhatTheLightAsksFor) {
    struct Case {
        ShadowQuality quality;
        LightShadows light;
        ShadowFilter expected;
    };
    // The weaker of the two wins: a soft light under HardOnly gives hard shadows, while a light
    // set to None stays off even under All.
    const std::vector<Case> cases = {
        {ShadowQuality::All, LightShadows::Soft, ShadowFilter::Soft},
        {ShadowQuality::All, LightShadows::Hard, ShadowFilter::Hard},
        {ShadowQuality::All, LightShadows::None, ShadowFilter::Off},
        {ShadowQuality::HardOnly, LightShadows::Soft, ShadowFilter::Hard},
        {ShadowQuality::HardOnly, LightShadows::Hard, ShadowFilter::Hard},
        {ShadowQuality::HardOnly, LightShadows::None, ShadowFilter::Off},
        {ShadowQuality::Disable, LightShadows::Soft, ShadowFilter::Off},
        {ShadowQuality::Disable, LightShadows::Hard, ShadowFilter::Off},
    };
    for (const Case& c : cases) {
        QualityState quality;
        quality.shadows = c.quality;
        EXPECT_EQ(app::shadowSettings(quality, c.light).filter, c.expected)
            << static_cast<int>(c.quality) << " / " << static_cast<int>(c.light);
    }
}

TEST(ShadowSettings, sizeAndReachComeFromTheQualityLevel) {
    struct Case {
        int level;
        ShadowFilter filter;
        int resolution;
        float distance;
    };
    // Every row asks for soft shadows, so Hard at level 2 and Off at level 1 come from the preset.
    // With shadows off, size and reach are zero too and the one-metre minimum does not apply.
    const std::vector<Case> cases = {
        {1, ShadowFilter::Off, 0, 0.0f},       {2, ShadowFilter::Hard, 512, 20.0f},
        {3, ShadowFilter::Soft, 1024, 40.0f},  {4, ShadowFilter::Soft, 2048, 70.0f},
        {5, ShadowFilter::Soft, 4096, 150.0f},
    };
    for (const Case& c : cases) {
        const app::ShadowSettings s = app::shadowSettings(QualityState::preset(c.level), LightShadows::Soft);
        EXPECT_EQ(s.filter, c.filter) << "level " << c.level;
        EXPECT_EQ(s.resolution, c.resolution) << "level " << c.level;
        EXPECT_FLOAT_EQ(s.distance, c.distance) << "level " << c.level;
    }
}

TEST(ShadowSettings, aReachUnderOneMetreIsRaisedToOne) {
    QualityState quality;
    // 1.01 passes through unchanged while 0.99 and -5 both become 1, so a negative reach never
    // gets to the shadow box.
    for (const auto& [asked, used] :
         std::vector<std::pair<float, float>>{{1.01f, 1.01f}, {0.99f, 1.0f}, {-5.0f, 1.0f}}) {
        quality.shadowDistance = asked;
        EXPECT_FLOAT_EQ(app::shadowSettings(quality, LightShadows::Hard).distance, used) << asked;
    }
}

} // namespace
} // namespace veradell::test
