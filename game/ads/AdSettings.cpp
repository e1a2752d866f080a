/*
 * Reads the advertising identifiers from JSON and reports failures as text instead of throwing.
 * loadAdSettings() finds and loads the file, then hands its text to parseAdSettings(), which needs
 * no world. The result carries either complete settings or an error, so a caller has to test
 * settings before using it.
 */
#include "game/ads/AdSettings.h"

#include "engine/core/World.h"
#include "engine/platform/Resources.h"

#include <nlohmann/json.hpp>

namespace veradell::game {
namespace {

AdSettingsRead failure(std::string_view file, const std::string& why) {
    return AdSettingsRead{std::nullopt, std::string(file) + ": " + why};
}

// The field's text, or an empty one when it is missing, not a text or empty.
std::string textField(const nlohmann::json& root, const char* name) {
    auto found = root.find(name);
    if (found == root.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

} // namespace

AdSettingsRead parseAdSettings(std::string_view text, std::string_view file) {
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // turns into a failure.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return failure(file, "not valid JSON");
    if (!root.is_object()) return failure(file, "the top level is not an object");
    AdSettings settings;
    const struct {
        const char* name;
        std::string* value;
    } fields[] = {{"applicationId", &settings.applicationId},
                  {"interstitialUnit", &settings.interstitialUnit},
                  {"rewardedUnit", &settings.rewardedUnit}};
    // Stops at the first bad field in table order, so an error names one field, and half-filled
    // settings are not returned.
    for (const auto& field : fields) {
        *field.value = textField(root, field.name);
        if (field.value->empty())
            return failure(file, std::string("field \"") + field.name + "\" is missing, empty or not a text");
    }
    return AdSettingsRead{settings, {}};
}

AdSettingsRead loadAdSettings() {
    const auto& resources = engine::World::current().service<engine::ResourceLoader>();
    // The full path serves the messages only; loadText takes the name relative to the assets
    // folder.
    const std::string file = (resources.root() / "ads.json").string();
    const std::optional<std::string> text = resources.loadText("ads.json");
    if (!text) return failure(file, "missing or unreadable");
    return parseAdSettings(*text, file);
}

} // namespace veradell::game
