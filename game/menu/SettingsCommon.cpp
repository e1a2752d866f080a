/*
 * Holds the steps the settings handlers share: finding and setting a toggle, storing a level with
 * its label, writing numbers and reaching the sun. The apply and keep functions write the
 * preference first, then relabel, then change the screen or quality settings. Widgets and lights
 * may be absent; those steps are then skipped.
 */
#include "game/menu/SettingsCommon.h"

#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/PrefsKeys.h"
#include "game/lang/TextoUI.h"

#include <array>
#include <charconv>
#include <cmath>

namespace veradell::game::settings {

// Climbs from the object to the root, putting each name in front: "/Toggle", "/Panel/Toggle",
// "/Canvas/Panel/Toggle". Siblings with the same name share a path, so a toggle looked up this way
// needs a unique one.
std::string objectPath(const engine::SceneObject& object) {
    std::string path;
    for (const engine::Transform* at = &object.transform(); at; at = at->parent())
        path = "/" + at->object().name() + path;
    return path;
}

bool SetupToggleButton(const std::string& path, const std::string& pref, int defaultState) {
    const bool on = engine::Prefs::getInt(pref, defaultState) == 1;
    if (engine::SceneObject* object = engine::World::current().findPath(path))
        if (auto* toggle = object->getComponent<engine::Toggle>()) toggle->setIsOnWithoutNotify(on);
    return on;
}

// The sizes are not in ascending order: level 0 is 1280x720 and level 1 the smallest. Levels are
// stored by number and also name the "ui_res" text keys, so reordering the table would change what
// a saved level means.
engine::Resolution resolutionOf(int level) {
    static constexpr std::array<engine::Resolution, kResolutionLevels> kSizes{
        {{1280, 720}, {854, 480}, {1024, 576}, {1366, 768}, {1600, 900}, {1920, 1080}}};
    if (level < 0 || level >= kResolutionLevels) return {};
    return kSizes[static_cast<std::size_t>(level)];
}

// The key must be set before UpdateText. A label without a TextoUI keeps its text.
void relabel(engine::Text* label, const std::string& key) {
    if (!label) return;
    auto* keyed = label->object().getComponent<TextoUI>();
    if (!keyed) return;
    keyed->key = key;
    keyed->UpdateText();
}

void applyResolution(int level, engine::Text* label) {
    engine::Prefs::setInt(PrefsKeys::Resolution, level);
    relabel(label, "ui_res" + std::to_string(level));
    engine::Screen::setResolution(resolutionOf(level));
}

void keepShadowQuality(int level, engine::Text* label) {
    engine::Prefs::setInt(PrefsKeys::Shadows, level);
    relabel(label, "ui_quality" + std::to_string(level));
    engine::QualitySettings::setVSyncCount(0);
    engine::QualitySettings::setAntiAliasing(0);
    engine::Screen::setSleepTimeout(engine::Screen::kNeverSleep);
}

std::string decimal(float value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(text.data(), result.ptr);
}

// Rounding happens in double, before the value returns to float: 0.3f x 10000 is slightly over
// 3000, becomes 3000 and prints "30" without stray digits.
std::string percent(float value) {
    const double hundredths = std::nearbyint(static_cast<double>(value) * 100.0 * 100.0);
    return decimal(static_cast<float>(hundredths / 100.0));
}

// The lookup by name also serves a sky system that has no light set, so renaming that scene object
// would break the fallback.
engine::Light* sunLight(engine::World& world) {
    if (engine::SkySystem* sky = engine::SkySystem::find(world))
        if (engine::Light* light = sky->sunLight().get()) return light;
    engine::SceneObject* sun = world.find("Directional Light");
    return sun ? sun->getComponent<engine::Light>() : nullptr;
}

void setSunShadows(engine::LightShadows shadows) {
    if (engine::Light* sun = sunLight(engine::World::current())) sun->shadows = shadows;
}

void setSunResolution(engine::ShadowResolution resolution) {
    if (engine::Light* sun = sunLight(engine::World::current())) sun->shadowResolution = resolution;
}

} // namespace veradell::game::settings
