// MenuGame's settings handlers and the start steps that apply what is stored.
#include "game/menu/MenuGame.h"

#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/OrbitCamera.h"
#include "engine/kits/SkySystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/character/camera/CameraTest.h"
#include "game/core/GameState.h"
#include "game/core/PrefsKeys.h"
#include "game/lang/LanguageManager.h"
#include "game/menu/SettingsCommon.h"

namespace veradell::game {
namespace {

using settings::setSunResolution;
using settings::setSunShadows;

// The camera turns this many degrees a frame at full deflection per step of
// the sensitivity slider: the default 5 turns as the camera always has.
constexpr float kTurnPerSensitivityStep = 0.2f;

// The same five positions index both `sliders` and `labelSliders`, so the two lists must be filled
// in this order. `toogles` has its own numbering, 0 to 2.
enum Slot { kQuality = 0, kResolution = 1, kSensitivity = 2, kDistance = 3, kWeather = 4 };

// A list shorter than expected gives null instead of a read past its end: with four labels, index
// kWeather (4) fails 4 < 4. Callers test the result, so a missing widget loses its label or slider
// position while the setting itself is still stored and applied.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, std::size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}

// Raises no event, so showing a stored value does not run the handlers hooked to the slider.
void setSlider(engine::Slider* slider, float value) {
    if (slider) slider->setValueWithoutNotify(value);
}

// One row of the quality table: the preset first, then what the row changes in it.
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
        break;
    case 2:
        setSunShadows(engine::LightShadows::Hard);
        QualitySettings::setLevel(2);
        QualitySettings::setShadowDistance(30.0f);
        QualitySettings::setLodBias(1.0f);
        break;
    // Every level outside 0 to 2 lands here, negative ones included: preset 2, but with the
    // shorter distance of 25 and a low-resolution sun.
    default:
        setSunShadows(engine::LightShadows::Hard);
        setSunResolution(engine::ShadowResolution::Low);
        QualitySettings::setLevel(2);
        QualitySettings::setShadowDistance(25.0f);
        QualitySettings::setLodBias(1.0f);
        break;
    }
    // This runs for every level, so a quality change also replaces the value ToggleEffects stored.
    engine::Prefs::setInt(PrefsKeys::ShowEffects, 0);
}

} // namespace

// Applies the preferences by calling the same handlers a settings change uses, then sets the
// sliders to match. The handlers write their keys back, so on a first start the defaults become
// stored values.
void MenuGame::applyStoredSettings() {
    // SetupToggleButton finds its widget by path, so the reference is turned into one here. A
    // toggle missing from the list still has its setting applied, because the state returned comes
    // from the preference and not from the widget.
    auto path = [this](std::size_t index) {
        engine::Toggle* toggle = at(toogles, index);
        return toggle ? settings::objectPath(toggle->object()) : std::string();
    };
    // The toggles are switched without their event, so each returned state has to be handed to its
    // handler here.
    ToggleShadows(settings::SetupToggleButton(path(0), PrefsKeys::ShadowsEnable, PrefsKeys::ShadowsEnableDefault));
    ToggleCameraInverted(settings::SetupToggleButton(path(1), PrefsKeys::CameraInvert, PrefsKeys::CameraInvertDefault));
    ToggleController(settings::SetupToggleButton(path(2), PrefsKeys::Controller, PrefsKeys::ControllerDefault));
    ChangeResolution(static_cast<float>(engine::Prefs::getInt(PrefsKeys::Resolution, PrefsKeys::ResolutionDefault)));
    ChangeShadowQuality(static_cast<float>(engine::Prefs::getInt(PrefsKeys::Shadows, PrefsKeys::ShadowsDefault)));
    ChangeCameraSentive(engine::Prefs::getFloat(PrefsKeys::CameraSentive, PrefsKeys::CameraSentiveDefault));
    ChangeCameraDistance(engine::Prefs::getFloat(PrefsKeys::CameraDistance, PrefsKeys::CameraDistanceDefault));

    // These four reads name no default because the handlers above have just stored the keys. Moved
    // ahead of those calls, they would find nothing stored on a first start.
    setSlider(at(sliders, kQuality), static_cast<float>(engine::Prefs::getInt(PrefsKeys::Shadows)));
    setSlider(at(sliders, kResolution), static_cast<float>(engine::Prefs::getInt(PrefsKeys::Resolution)));
    setSlider(at(sliders, kSensitivity), engine::Prefs::getFloat(PrefsKeys::CameraSentive));
    setSlider(at(sliders, kDistance), engine::Prefs::getFloat(PrefsKeys::CameraDistance));
    // Weather does not pass through ChangeWeatherEffects here, so its key may still be absent and
    // the read needs its default.
    const float weather = engine::Prefs::getFloat(PrefsKeys::WeatherEffects, PrefsKeys::WeatherEffectsDefault);
    setSlider(at(sliders, kWeather), weather);
    showWeather(weather);
    // The stored amount reaches the sky too, or it would last only until the
    // next start; its label shows it.
    if (engine::SkySystem* sky = engine::SkySystem::find(world())) sky->particleEmission = weather;
}

// The choice is stored even when the scene has no sun; setSunShadows then changes nothing.
void MenuGame::ToggleShadows(bool active) {
    engine::Prefs::setInt(PrefsKeys::ShadowsEnable, active ? 1 : 0);
    setSunShadows(active ? engine::LightShadows::Hard : engine::LightShadows::None);
}

// Both camera rigs are optional and each present one is set, so the choice holds whichever of them
// is turning the view.
void MenuGame::ToggleCameraInverted(bool active) {
    engine::Prefs::setInt(PrefsKeys::CameraInvert, active ? 1 : 0);
    if (freeLookCam) freeLookCam->isInverted = active;
    if (cameraTest) cameraTest->isInverted = active;
}

// Stores the choice and leaves the switch itself to ChangeInputMetod, which writes no preference.
void MenuGame::ToggleController(bool active) {
    engine::Prefs::setInt(PrefsKeys::Controller, active ? 1 : 0);
    ChangeInputMetod(active);
    canSoundSelection = active;
}

// Three places hold the input method and must agree: the game state, the virtual input and the
// orbit camera. The camera's flag has the opposite sense, true for touch, hence the negation.
void MenuGame::ChangeInputMetod(bool action) {
    if (GameState::Instance()) GameState::Instance()->isControl = action;
    engine::VirtualInput::setActiveInputMethod(action ? engine::InputMethod::Hardware : engine::InputMethod::Touch);
    if (freeLookCam) freeLookCam->isToucheMouse = !action;
}

void MenuGame::ChangeResolution(float value) {
    settings::applyResolution(static_cast<int>(value), at(labelSliders, kResolution));
}

// The slider's float is cut to a whole level, so 1.9 counts as 1. keepShadowQuality comes after
// the preset so that its vertical sync and antialiasing values are the last ones set.
void MenuGame::ChangeShadowQuality(float value) {
    const int level = static_cast<int>(value);
    applyQuality(level);
    settings::keepShadowQuality(level, at(labelSliders, kQuality));
}

// The label shows the slider's own number while the camera gets the scaled one: 5 gives 5 x 0.2 =
// 1, and 2.5 gives 0.5. Only cameraTest receives it; freeLookCam is left as it is.
void MenuGame::ChangeCameraSentive(float value) {
    engine::Prefs::setFloat(PrefsKeys::CameraSentive, value);
    if (engine::Text* label = at(labelSliders, kSensitivity))
        label->text = LanguageManager::GetText("ui_sensitive") + "  <b>" + settings::decimal(value) + "</b>";
    if (cameraTest) cameraTest->ControlRotationSensitivity = value * kTurnPerSensitivityStep;
}

// The distance is the camera's far clip plane, so it decides how far the scene is drawn, not how
// far the camera stands from the player.
void MenuGame::ChangeCameraDistance(float value) {
    engine::Prefs::setFloat(PrefsKeys::CameraDistance, value);
    if (engine::Text* label = at(labelSliders, kDistance))
        label->text = LanguageManager::GetText("ui_camaradistance") + " <b>" + settings::decimal(value) + "</b>";
    if (MainCameraGame)
        if (auto* camera = MainCameraGame->getComponentInChildren<engine::Camera>(true)) camera->farClip = value;
}

// The sky takes the raw value and the label a percentage, so 0.5 is stored and emitted as 0.5 but
// shown as 50. Without a sky system the amount is still stored for applyStoredSettings.
void MenuGame::ChangeWeatherEffects(float value) {
    engine::Prefs::setFloat(PrefsKeys::WeatherEffects, value);
    showWeather(value);
    if (engine::SkySystem* sky = engine::SkySystem::find(world())) sky->particleEmission = value;
}

// Kept apart from storing so that applyStoredSettings can write the label without touching the
// preference.
void MenuGame::showWeather(float value) {
    if (engine::Text* label = at(labelSliders, kWeather))
        label->text = LanguageManager::GetText("ui_menu_wheatereffects") + " <b>" + settings::percent(value) + "</b>";
}

// Arboles may be unset; the choice is stored either way.
void MenuGame::ToggleTree(bool active) {
    if (Arboles) Arboles->setActive(active);
    engine::Prefs::setInt(PrefsKeys::ShowTree, active ? 1 : 0);
}

// Works as ToggleTree does, on the NPC object and its own key.
void MenuGame::ToggleNPC(bool active) {
    if (NPC) NPC->setActive(active);
    engine::Prefs::setInt(PrefsKeys::ShowNPC, active ? 1 : 0);
}

// Only records the choice; nothing in the scene changes during this call.
void MenuGame::ToggleHair(bool active) { engine::Prefs::setInt(PrefsKeys::HairPhysics, active ? 1 : 0); }

void MenuGame::ToggleEffects(bool active) { engine::Prefs::setInt(PrefsKeys::ShowEffects, active ? 1 : 0); }

} // namespace veradell::game
