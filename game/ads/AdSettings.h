#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veradell::game {

// The advertising account: the application and the two ad units. They are
// settings (assets/ads.json), never code, and never written to the log.
struct AdSettings {
    std::string applicationId;
    std::string interstitialUnit;
    std::string rewardedUnit;
};

struct AdSettingsRead {
    std::optional<AdSettings> settings;
    std::string error; // names the file and the field; empty when settings is set
};

// The file's path in the messages is `file`; every field must be a non-empty text.
AdSettingsRead parseAdSettings(std::string_view text, std::string_view file);
// "ads.json" in the current world's assets folder.
AdSettingsRead loadAdSettings();

} // namespace veradell::game
