#pragma once

#include "support/TestWorld.h"

#include <filesystem>
#include <string>

namespace veradell::test {

// A test world for the game's components, with a data folder, an assets
// folder and a device language of the test's choosing.
class GameTestWorld : public TestWorld {
public:
    static engine::WorldSettings settingsWith(const std::filesystem::path& dataFolder = {},
                                              const std::filesystem::path& assetsRoot = {},
                                              const std::string& deviceLanguage = "english") {
        engine::WorldSettings settings = defaultSettings();
        settings.dataFolder = dataFolder;
        settings.assetsRoot = assetsRoot;
        settings.deviceLanguage = deviceLanguage;
        return settings;
    }

    explicit GameTestWorld(const engine::WorldSettings& settings = settingsWith()) : TestWorld(settings) {}
};

} // namespace veradell::test
