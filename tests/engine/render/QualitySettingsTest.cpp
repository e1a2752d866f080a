/*
 * Checks the quality levels and the screen facade, whose static calls reach the fixture's world. A
 * level writes its whole preset, and single settings then change values without changing the
 * level.
 */
#include "RenderFixture.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

namespace veradell::test {

using namespace engine;

namespace {

using QualitySettingsTest = RenderFixture;

TEST_F(QualitySettingsTest, aLevelAppliesItsPresetAndSingleSettingsChangeOnTopOfIt) {
    // This value must be lost: choosing level 0 afterwards replaces 99 with the preset's 15.
    QualitySettings::setShadowDistance(99.0f);
    QualitySettings::setLevel(0);
    EXPECT_EQ(QualitySettings::level(), 0);
    EXPECT_EQ(QualitySettings::names()[0], "Very Low");
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 15.0f);

    QualitySettings::setShadowDistance(20.0f);
    QualitySettings::setShadows(ShadowQuality::HardOnly);
    QualitySettings::setLodBias(0.8f);
    QualitySettings::setVSyncCount(0);
    QualitySettings::setAntiAliasing(0);
    // Overriding settings leaves the level number alone; it names the last preset chosen, not the
    // current values.
    EXPECT_EQ(QualitySettings::level(), 0);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 20.0f);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 0.8f);

    // Levels are clamped to the range 0 to 5, so 9 becomes 5 and -1 becomes 0.
    QualitySettings::setLevel(9);
    EXPECT_EQ(QualitySettings::level(), 5);
    EXPECT_EQ(QualitySettings::names()[5], "Ultra");
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
    QualitySettings::setLevel(-1);
    EXPECT_EQ(QualitySettings::level(), 0);
}

TEST_F(QualitySettingsTest, screenSizeComesFromTheDeviceAndSleepIsKept) {
    // Screen keeps no size of its own here: a change made on the device service shows at once.
    world->service<DeviceInfo>().setScreenSize(800, 480);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 480);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kSystemSetting);
    Screen::setSleepTimeout(Screen::kNeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
}

} // namespace
} // namespace veradell::test
