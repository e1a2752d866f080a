/*
 * Checks how the settings screen treats stored levels and what saving does. The parameterised test
 * stores two levels, creates the screen and reads the clamped results after one step; the separate
 * save test follows the loading panel until the main scene is active.
 */
#include "game/GameTestWorld.h"

#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "game/menu/Configuration.h"

#include <gtest/gtest.h>

#include <ostream>

namespace veradell::test {
namespace {

using game::Configuration;

// The first two values are written to the preferences, the last two are expected there afterwards.
struct Stored {
    int resolution;
    int quality;
    int appliedResolution;
    int appliedQuality;
};

// GoogleTest finds this through the namespace of Stored and uses it to name a failing case,
// instead of dumping the struct's bytes.
void PrintTo(const Stored& stored, std::ostream* out) {
    *out << "Resolution " << stored.resolution << ", shadows " << stored.quality;
}

class ConfigurationTest : public ::testing::TestWithParam<Stored> {
protected:
    Configuration& screen() {
        auto& configuration = tw->createObject("Configuration").addComponent<Configuration>();
        configuration.sliderGraficos = tw->createObject("Quality").addComponent<engine::Slider>();
        configuration.sliderResolution = tw->createObject("Resolution").addComponent<engine::Slider>();
        configuration.sliderResolution->setMaxValue(5.0f);
        // Starts above the maximum of 2 that the test expects, so the check shows that the screen
        // itself lowered it.
        configuration.sliderGraficos->setMaxValue(5.0f);
        return configuration;
    }

    GameTestWorld tw;
};

TEST_P(ConfigurationTest, theStoredLevelsAreClampedBeforeTheyApply) {
    // Stored before the screen exists, because it reads the levels by the end of its first step.
    engine::Prefs::setInt("Resolution", GetParam().resolution);
    engine::Prefs::setInt("shadows", GetParam().quality);
    Configuration& configuration = screen();
    tw.step();
    EXPECT_EQ(engine::Prefs::getInt("Resolution"), GetParam().appliedResolution);
    EXPECT_EQ(engine::Prefs::getInt("shadows"), GetParam().appliedQuality);
    EXPECT_FLOAT_EQ(configuration.sliderResolution->value(), static_cast<float>(GetParam().appliedResolution));
    EXPECT_FLOAT_EQ(configuration.sliderGraficos->maxValue(), 2.0f);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

// Covers values far outside, one past either end (6 and -1) and the ends 0 and 5 themselves, which
// must stay unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationTest,
                         ::testing::Values(Stored{9, 9, 5, 5}, Stored{-2, -2, 0, 0}, Stored{5, 0, 5, 0},
                                           Stored{6, -1, 5, 0}));

TEST(ConfigurationSave, savingMarksTheConfigurationDoneAndLoadsTheMainScene) {
    GameTestWorld tw;
    tw->scenes().define("VeradellDia", [](engine::World& w) { w.createObject("Town"); });
    auto& configuration = tw->createObject("Configuration").addComponent<Configuration>();
    configuration.panel1 = tw->createObject("Panel1");
    configuration.panelLoad = tw->createObject("PanelLoad");
    configuration.panelLoad->setActive(false);
    configuration.slider = tw->createObject("Progress").addComponent<engine::Slider>();
    tw.step();
    configuration.SaveConfiguration();
    // The mark and the panel are there as soon as the call returns; the scene only follows over
    // later steps.
    EXPECT_EQ(engine::Prefs::getString("Config"), "Config");
    EXPECT_TRUE(configuration.panelLoad->activeSelf());
    tw.step();
    EXPECT_TRUE(tw.log().contains("Async not loaded!"));
    tw.stepSeconds(1.0f);
    EXPECT_EQ(tw->scenes().activeSceneName(), "VeradellDia");
}

} // namespace
} // namespace veradell::test
