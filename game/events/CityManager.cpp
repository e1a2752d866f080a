/*
 * Sets the leaf colour, the grass texture and the lamps of a town. SetSeason() starts a routine
 * that waits, then applySeason() reads the season from the sky system and calls ChangeLeafColor()
 * and ChangeGrassTexture(). Standard exceptions thrown on the way are logged and don't leave the
 * routine. TurnLigth() works on the lights independently of the season.
 */
#include "game/events/CityManager.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/SkySystem.h"

#include <cctype>
#include <exception>
#include <stdexcept>
#include <string>

namespace veradell::game {

namespace {

constexpr const char* kAutumnLeaves = "#FF8900";
constexpr const char* kLeaves = "#FFFFFF";
constexpr int kAutumnGrassMode = 3;
constexpr int kGrassMode = 1;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower() is undefined for most negative values, which a plain char can hold, hence the
    // cast.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

} // namespace

std::optional<engine::Color> parseHtmlColor(const std::string& text) {
    if (text.empty() || text[0] != '#') return {};
    const std::size_t digits = text.size() - 1;
    if ((digits != 3 && digits != 4 && digits != 6 && digits != 8)) return {};
    const bool shortForm = digits <= 4;
    const std::size_t channels = shortForm ? digits : digits / 2;
    // Alpha stays 1 when the text gives only three channels.
    float value[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < channels; ++i) {
        const int high = hexDigit(text[1 + (shortForm ? i : 2 * i)]);
        // The short form reads the same digit twice: "#F80" gives FF = 255, 88 = 136 and 00 = 0,
        // each then divided by 255.
        const int low = hexDigit(text[1 + (shortForm ? i : 2 * i + 1)]);
        if (high < 0 || low < 0) return {};
        value[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return engine::Color(value[0], value[1], value[2], value[3]);
}

void CityManager::SetSeason() {
    if (m_seasonStarted) return;
    // Set before the wait, so a second call during those two seconds starts nothing.
    m_seasonStarted = true;
    startRoutine(seasonRoutine());
}

engine::Routine CityManager::seasonRoutine() {
    co_await engine::wait::seconds(kSeasonDelaySeconds);
    try {
        applySeason();
    } catch (const std::exception& error) {
        engine::Log::error(error.what());
    }
}

void CityManager::applySeason() {
    engine::SkySystem* sky = engine::SkySystem::find(world());
    // Caught in seasonRoutine() and logged; as m_seasonStarted stays set, SetSeason() doesn't try
    // again.
    if (!sky) throw std::runtime_error("CityManager: there is no sky system to read the season from");
    const bool autumn = sky->season() == engine::Season::Autumn;
    ChangeLeafColor(autumn ? kAutumnLeaves : kLeaves);
    ChangeGrassTexture(autumn ? kAutumnGrassMode : kGrassMode);
    // Reached also when the lists are empty and nothing was changed.
    m_seasonApplied = true;
}

void CityManager::ChangeLeafColor(const std::string& colorhex) {
    if (LeaftTrees.empty()) return;
    const std::optional<engine::Color> color = parseHtmlColor(colorhex);
    if (!color) return;
    // Alpha is fixed at 1, whatever the text gives; materials without the property are passed
    // over.
    for (const std::shared_ptr<engine::Material>& leaves : LeaftTrees)
        if (leaves && leaves->hasProperty("_Color"))
            leaves->setColor("_Color", engine::Color(color->r, color->g, color->b, 1.0f));
}

void CityManager::ChangeGrassTexture(int mode) {
    int index = 0;
    switch (mode) {
    case 1:
    case 2:
    case 4: index = 0; break;
    case 3: index = 1; break;
    default: return;
    }
    if (GrassMaterial.empty()) return;
    try {
        for (const std::shared_ptr<engine::Material>& grass : GrassMaterial) {
            if (!grass || !grass->hasProperty("_MainTex") || GrassTexture.empty()) continue;
            // Mode 3 needs two textures: with one, index 1 fails here at the first usable
            // material, and the catch below logs it once, the loop having ended.
            if (index >= static_cast<int>(GrassTexture.size()))
                throw std::out_of_range("CityManager: GrassTexture has no entry " + std::to_string(index));
            grass->setMainTexture(GrassTexture[static_cast<std::size_t>(index)]);
        }
    } catch (const std::exception& error) {
        engine::Log::error(error.what());
    }
}

void CityManager::TurnLigth(bool action) {
    for (const engine::Ref<engine::Light>& light : ligthsCollection)
        if (light) light->setEnabled(action);
}

void CityManager::describe(engine::FieldWriter& out) const {
    out.boolean("seasonApplied", m_seasonApplied);
    bool lit = false;
    // One burning lamp is enough for lightsOn.
    for (const engine::Ref<engine::Light>& light : ligthsCollection) lit = lit || (light && light->enabled());
    out.boolean("lightsOn", lit);
}

} // namespace veradell::game
