/*
 * Checks how MenuGame's settings travel between the stored preferences, the widgets and the
 * engine. At the menu's start the values go from the store to the sliders, toggles, cameras, sun
 * and quality settings; later a handler stores its new value and applies it within the same call.
 * The tests cover both directions, either filling the store before the first step or calling the
 * handlers after it. Tables of cases run on one menu, so results carry over from row to row unless
 * a test resets them.
 */
#include "game/menu/MenuFixture.h"

#include "engine/input/VirtualInput.h"
#include "engine/platform/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

#include <functional>
#include <optional>

namespace veradell::test {
namespace {

using engine::QualitySettings;
using engine::ShadowQuality;
using engine::ShadowResolution;
using game::MenuGame;

class MenuSettingsTest : public MenuFixture {
protected:
    // Meant for slots 0 and 1 only, the labels that the fixture gives a TextoUI; for the others
    // there is no component to take a key from.
    std::string labelKey(std::size_t slot) {
        return menu->labelSliders[slot]->object().getComponent<game::TextoUI>()->key;
    }
    std::string labelText(std::size_t slot) { return menu->labelSliders[slot]->text; }
    float slider(std::size_t slot) { return menu->sliders[slot]->value(); }
};

TEST_F(MenuSettingsTest, anEmptyStoreStartsWithTheDefaults) {
    tw.step();
    EXPECT_EQ(QualitySettings::level(), 0);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 20.0f);
    EXPECT_EQ(labelKey(0), "ui_quality0");
    EXPECT_EQ(engine::Screen::resolution(), (engine::Resolution{1280, 720}));
    EXPECT_EQ(labelKey(1), "ui_res0");
    EXPECT_EQ(sun->shadows, engine::LightShadows::None);
    EXPECT_FALSE(menu->toogles[0]->isOn());
    // A missing CameraInvert counts as on, while the shadow and controller toggles start off.
    EXPECT_TRUE(view->isInverted);
    EXPECT_TRUE(menu->toogles[1]->isOn());
    EXPECT_EQ(engine::VirtualInput::activeInputMethod(), engine::InputMethod::Touch);
    EXPECT_FALSE(hub->isControl);
    EXPECT_FALSE(menu->toogles[2]->isOn());
    EXPECT_FLOAT_EQ(slider(2), 5.0f);
    // The sensitivity is the slider's value divided by 5: 5 gives 1.0 here, and 7.5 and 10 give
    // 1.5 and 2.0 in the tests below.
    EXPECT_FLOAT_EQ(view->ControlRotationSensitivity, 1.0f);
    EXPECT_FLOAT_EQ(slider(3), 400.0f);
    EXPECT_FLOAT_EQ(lens->farClip, 400.0f);
    EXPECT_FLOAT_EQ(slider(4), 0.5f);
    // The fixture set this maximum to 1000, so the menu itself brought it down to the range of
    // levels 0 to 2.
    EXPECT_FLOAT_EQ(menu->sliders[0]->maxValue(), 2.0f);
    // The weather handler is not run at start: its slider only.
    EXPECT_FALSE(engine::Prefs::hasKey("WeatherEffects"));
}

TEST_F(MenuSettingsTest, storedSettingsAreAppliedAtTheNextStart) {
    // Stored before the first step, since the start is what reads them. The values differ from the
    // defaults, so a setting that was not read would show.
    engine::Prefs::setInt("ShadowsEnable", 1);
    engine::Prefs::setInt("CameraInvert", 0);
    engine::Prefs::setInt("Controller", 1);
    engine::Prefs::setInt("Resolution", 5);
    // This key holds the quality level, whereas ShadowsEnable holds the toggle for the sun's
    // shadows.
    engine::Prefs::setInt("shadows", 2);
    engine::Prefs::setFloat("CameraSentive", 10.0f);
    engine::Prefs::setFloat("CameraDistance", 50.0f);
    engine::Prefs::setFloat("WeatherEffects", 0.25f);
    tw.step();
    EXPECT_EQ(sun->shadows, engine::LightShadows::Hard);
    EXPECT_TRUE(menu->toogles[0]->isOn());
    EXPECT_FALSE(view->isInverted);
    EXPECT_EQ(engine::VirtualInput::activeInputMethod(), engine::InputMethod::Hardware);
    EXPECT_TRUE(menu->canSoundSelection);
    EXPECT_EQ(engine::Screen::resolution(), (engine::Resolution{1920, 1080}));
    EXPECT_EQ(QualitySettings::level(), 2);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 30.0f);
    EXPECT_FLOAT_EQ(slider(0), 2.0f);
    EXPECT_FLOAT_EQ(view->ControlRotationSensitivity, 2.0f);
    EXPECT_FLOAT_EQ(lens->farClip, 50.0f);
    EXPECT_FLOAT_EQ(slider(4), 0.25f);
}

TEST_F(MenuSettingsTest, eachHandlerStoresItsKeyAtOnceAndAppliesIt) {
    tw.step();
    // Each row makes one change, then checks the stored number and the effect in the engine before
    // the next row runs. A fractional slider value is cut, not rounded, for the resolution: 3.9 is
    // stored as 3 and selects "ui_res3". The rows for hair and effects have no effect to look at
    // here, so their check is always true and only the stored value counts.
    const struct {
        const char* name;
        std::function<void(MenuGame&)> change;
        const char* key;
        float stored;
        std::function<bool()> applied;
    } cases[] = {
        {"shadows on", [](MenuGame& m) { m.ToggleShadows(true); }, "ShadowsEnable", 1,
         [&] { return sun->shadows == engine::LightShadows::Hard; }},
        {"shadows off", [](MenuGame& m) { m.ToggleShadows(false); }, "ShadowsEnable", 0,
         [&] { return sun->shadows == engine::LightShadows::None; }},
        {"camera not inverted", [](MenuGame& m) { m.ToggleCameraInverted(false); }, "CameraInvert", 0,
         [&] { return !view->isInverted; }},
        {"controller", [](MenuGame& m) { m.ToggleController(true); }, "Controller", 1,
         [&] {
             // Turning the controller on does three things at once: it marks the hub, allows sound
             // on selection and switches the input method.
             return hub->isControl && menu->canSoundSelection &&
                    engine::VirtualInput::activeInputMethod() == engine::InputMethod::Hardware;
         }},
        {"touch", [](MenuGame& m) { m.ToggleController(false); }, "Controller", 0,
         [&] { return !hub->isControl && engine::VirtualInput::activeInputMethod() == engine::InputMethod::Touch; }},
        {"resolution 3.9", [](MenuGame& m) { m.ChangeResolution(3.9f); }, "Resolution", 3,
         [&] {
             return engine::Screen::resolution() == engine::Resolution{1366, 768} && labelKey(1) == "ui_res3";
         }},
        {"resolution 6 keeps the window", [](MenuGame& m) { m.ChangeResolution(6.0f); }, "Resolution", 6,
         [&] { return engine::Screen::resolution() == engine::Resolution{}; }},
        {"sensitivity", [](MenuGame& m) { m.ChangeCameraSentive(7.5f); }, "CameraSentive", 7.5f,
         [&] { return labelText(2) == "Camera sensitivity  <b>7.5</b>" && view->ControlRotationSensitivity == 1.5f; }},
        {"distance", [](MenuGame& m) { m.ChangeCameraDistance(250.0f); }, "CameraDistance", 250.0f,
         [&] { return labelText(3) == "View distance <b>250</b>" && lens->farClip == 250.0f; }},
        {"weather", [](MenuGame& m) { m.ChangeWeatherEffects(0.5f); }, "WeatherEffects", 0.5f,
         [&] { return labelText(4) == "Weather effects <b>50</b>"; }},
        {"trees hidden", [](MenuGame& m) { m.ToggleTree(false); }, "showTree", 0,
         [&] { return !menu->Arboles->activeSelf(); }},
        {"people shown", [](MenuGame& m) { m.ToggleNPC(true); }, "showNPC", 1, [&] { return menu->NPC->activeSelf(); }},
        {"hair", [](MenuGame& m) { m.ToggleHair(true); }, "hairphy", 1, [] { return true; }},
        {"effects", [](MenuGame& m) { m.ToggleEffects(true); }, "showEffects", 1, [] { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*menu);
        // Preferences are read by type, so the three float settings need getFloat and the rest
        // getInt; a new float row has to be added here as well. The std::string matters: comparing
        // two char pointers would compare addresses, not text.
        const bool floating = c.key == std::string("CameraSentive") || c.key == std::string("CameraDistance") ||
                              c.key == std::string("WeatherEffects");
        EXPECT_FLOAT_EQ(floating ? engine::Prefs::getFloat(c.key) : static_cast<float>(engine::Prefs::getInt(c.key)),
                        c.stored);
        EXPECT_TRUE(c.applied());
    }
}

TEST_F(MenuSettingsTest, theWeatherReachesTheSky) {
    // Created before the first step, so that the start already finds a sky to pass the value to.
    engine::SkySystem& sky = tw->createObject("Sky").addComponent<engine::SkySystem>();
    tw.step();
    EXPECT_FLOAT_EQ(sky.particleEmission, 0.5f); // the stored default, at start
    menu->ChangeWeatherEffects(0.125f);
    EXPECT_FLOAT_EQ(sky.particleEmission, 0.125f);
    // The label shows a percentage and keeps a needed decimal: 0.125 * 100 = 12.5, while 0.5 gives
    // plain 50.
    EXPECT_EQ(labelText(4), "Weather effects <b>12.5</b>");
}

TEST_F(MenuSettingsTest, eachQualityLevelSetsItsRowAndSwitchesEffectsOff) {
    tw.step();
    // The value is cut to a whole level, so 1.9 selects row 1. Values outside 0 to 2, here 3 and
    // -1, share a fallback: preset 2 with its shadow distance cut to 25 and the sun's shadow
    // resolution at Low.
    const struct {
        float value;
        int preset;
        float distance;
        float lodBias;
        std::optional<ShadowQuality> shadows; // empty: the preset's own
        engine::LightShadows sun;
        ShadowResolution sunResolution;
    } rows[] = {
        {0.0f, 0, 20.0f, 0.8f, ShadowQuality::HardOnly, engine::LightShadows::None, ShadowResolution::Low},
        {1.9f, 1, 25.0f, 0.9f, ShadowQuality::HardOnly, engine::LightShadows::None, ShadowResolution::Medium},
        {2.0f, 2, 30.0f, 1.0f, std::nullopt, engine::LightShadows::Hard, ShadowResolution::Medium},
        {3.0f, 2, 25.0f, 1.0f, std::nullopt, engine::LightShadows::Hard, ShadowResolution::Low},
        {-1.0f, 2, 25.0f, 1.0f, std::nullopt, engine::LightShadows::Hard, ShadowResolution::Low},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        // Reset for each row, so that hard shadows or a low resolution left by the row before
        // cannot pass for this row's result. Effects are switched on for the same reason: the 0
        // expected below must come from this call.
        sun->shadows = engine::LightShadows::None;
        sun->shadowResolution = ShadowResolution::Medium;
        engine::Prefs::setInt("showEffects", 1);
        menu->ChangeShadowQuality(row.value);
        EXPECT_EQ(QualitySettings::level(), row.preset);
        EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), row.distance);
        EXPECT_FLOAT_EQ(QualitySettings::lodBias(), row.lodBias);
        // An empty entry stands for the preset's own value. The fixed 2 fits because the rows with
        // an empty entry all select preset 2; a new one with another preset would need row.preset
        // here.
        EXPECT_EQ(QualitySettings::shadows(), row.shadows.value_or(engine::QualityState::preset(2).shadows));
        EXPECT_EQ(sun->shadows, row.sun);
        EXPECT_EQ(sun->shadowResolution, row.sunResolution);
        EXPECT_EQ(engine::Prefs::getInt("showEffects"), 0);
        // The level is stored as given, without being brought into range: 3 and -1 are kept, and
        // the label's key becomes "ui_quality3" or "ui_quality-1".
        EXPECT_EQ(engine::Prefs::getInt("shadows"), static_cast<int>(row.value));
        EXPECT_EQ(labelKey(0), "ui_quality" + std::to_string(static_cast<int>(row.value)));
        // These three are the same at every level, so they are not part of the rows.
        EXPECT_EQ(QualitySettings::vSyncCount(), 0);
        EXPECT_EQ(QualitySettings::antiAliasing(), 0);
        EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
    }
}

} // namespace
} // namespace veradell::test
