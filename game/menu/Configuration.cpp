/*
 * Applies the stored resolution and shadow settings at start, takes changes to them, and loads the
 * next scene. SaveConfiguration swaps the panels for a loading panel and starts Load, which sets
 * isLoading and later fills `async`. onFrame polls those two to move the progress slider.
 */
#include "game/menu/Configuration.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsKeys.h"
#include "game/menu/SettingsCommon.h"

namespace veradell::game {
namespace {

using settings::setSunResolution;
using settings::setSunShadows;

constexpr int kFrameRate = 60;

// In each case setLevel runs before the distance, shadow and bias calls, so these have the last
// word over what the level brings. Levels 0 and 1 allow hard shadows only; level 2 and the default
// make no setShadows call. The default takes all other values, such as a stored 3 to 5.
void applyQuality(int level) {
    using engine::QualitySettings;
    switch (level) {
    case 0:
        setSunResolution(engine::ShadowResolution::Low);
        QualitySettings::setLevel(0);
        QualitySettings::setShadowDistance(20.0f);
        QualitySettings::setShadows(engine::ShadowQuality::HardOnly);
        QualitySettings::setLodBias(0.8f);
        break;
    case 1:
        QualitySettings::setLevel(1);
        QualitySettings::setShadowDistance(25.0f);
        QualitySettings::setShadows(engine::ShadowQuality::HardOnly);
        QualitySettings::setLodBias(0.9f);
        setSunResolution(engine::ShadowResolution::Medium);
        break;
    case 2:
        QualitySettings::setLevel(2);
        QualitySettings::setShadowDistance(30.0f);
        QualitySettings::setLodBias(1.0f);
        setSunResolution(engine::ShadowResolution::Medium);
        break;
    default:
        setSunShadows(engine::LightShadows::Hard);
        setSunResolution(engine::ShadowResolution::Low);
        QualitySettings::setLevel(2);
        QualitySettings::setShadowDistance(25.0f);
        QualitySettings::setLodBias(1.0f);
        break;
    }
}

} // namespace

void Configuration::onStart() {
    // A missing value counts as 0 and one outside the range is pulled in, so 7 becomes 5 and -1
    // becomes 0.
    const int resolution = engine::math::clamp(engine::Prefs::getInt(PrefsKeys::Resolution, 0), 0, 5);
    const int quality = engine::math::clamp(engine::Prefs::getInt(PrefsKeys::Shadows, 0), 0, 5);
    ChangeResolution(static_cast<float>(resolution));
    ChangeShadowQuality(static_cast<float>(quality));
    // The value has already been applied above, so the slider is set without reporting a change.
    if (sliderResolution) sliderResolution->setValueWithoutNotify(static_cast<float>(resolution));
    if (sliderGraficos) {
        sliderGraficos->setValueWithoutNotify(static_cast<float>(quality));
        sliderGraficos->setMaxValue(2.0f);
    }
}

void Configuration::onFrame() {
    if (!isLoading) return;
    // Load sets isLoading 0.1 seconds before it fills `async`, so the frames in between have no
    // progress to show.
    if (!async) {
        engine::Log::info("Async not loaded! the load has not begun yet");
        return;
    }
    if (slider) slider->setValueWithoutNotify(async->progress());
}

void Configuration::ChangeResolution(float value) {
    settings::applyResolution(static_cast<int>(value), resolutionLabel.get());
}

void Configuration::ChangeShadowQuality(float value) {
    // The cast drops the fraction: 1.9 gives level 1.
    const int level = static_cast<int>(value);
    applyQuality(level);
    settings::keepShadowQuality(level, qualityLabel.get());
    engine::Time::setTargetFrameRate(kFrameRate);
}

// Only stores the choice, as 1 or 0; nothing in the scene is switched here.
void Configuration::ToggleTree(bool active) { engine::Prefs::setInt(PrefsKeys::ShowTree, active ? 1 : 0); }

void Configuration::ToggleNPC(bool active) { engine::Prefs::setInt(PrefsKeys::ShowNPC, active ? 1 : 0); }

void Configuration::SaveConfiguration() {
    engine::Prefs::setString(PrefsKeys::Config, "Config");
    for (const engine::Ref<engine::SceneObject>* panel : {&panel1, &panel2})
        if (*panel) (*panel)->setActive(false);
    if (panelLoad) panelLoad->setActive(true);
    for (const engine::Ref<engine::SceneObject>* gone : {&panel1, &panel2, &Level})
        if (*gone) world().destroy(**gone);
    startRoutine(Load());
}

engine::Routine Configuration::Load() {
    isLoading = true;
    // Leaves about six frames, at 60 per second, for the load panel to show before the load
    // begins.
    co_await engine::wait::seconds(0.1f);
    async = engine::Scenes::loadInBackground(NivelaCargar);
    co_await engine::wait::done(async);
}

void Configuration::describe(engine::FieldWriter& out) const {
    out.boolean("isLoading", isLoading);
    out.text("NivelaCargar", NivelaCargar);
    out.number("progress", async ? async->progress() : 0.0f);
}

} // namespace veradell::game
