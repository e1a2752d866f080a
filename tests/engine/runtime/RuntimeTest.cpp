/*
 * Builds worlds from different settings and checks that files, prefs and device values reach the
 * static facades. Temporary folders stand in for the asset and data roots. Where a test needs two
 * worlds in a row, the first lives in its own block so that it is gone before the next starts.
 * Broken or blocked folders must end in a logged error and a world that still runs.
 */
#include "engine/platform/TempFolder.h"
#include "support/TestWorld.h"

#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veradell::test {

using namespace engine;

namespace {

namespace fs = std::filesystem;

bool logged(TestWorld& tw, const std::string& text) {
    // Counts error entries alone, so the same text in a warning or an info line does not satisfy a
    // test.
    for (const LogEntry& entry : tw.log().entries())
        if (entry.level == LogLevel::Error && entry.message.find(text) != std::string::npos) return true;
    return false;
}

TEST(CreateWorld, wiresTheServicesFromTheSettingsAndTheFacadesReachThem) {
    TempFolder assets("runtime-assets");
    assets.write("Notes/hello.txt", "hi");
    TempFolder data("runtime-data");
    WorldSettings settings = TestWorld::defaultSettings();
    settings.assetsRoot = assets.path();
    // Neither of the two inner folders exists yet; creating the world has to make both.
    settings.dataFolder = data.path() / "not" / "made";
    settings.deviceLanguage = "german";
    {
        TestWorld tw(settings);
        EXPECT_EQ(Device::language(), "german");
        EXPECT_EQ(Device::dataFolder(), settings.dataFolder);
        EXPECT_TRUE(fs::is_directory(settings.dataFolder));
        EXPECT_EQ(Resources::loadText("Notes/hello.txt"), "hi");
        Prefs::setInt("volume", 7);
        // The file is there right after setInt, while the world is still alive, so saving does not
        // wait for shutdown.
        EXPECT_TRUE(fs::exists(settings.dataFolder / "prefs.json"));
    }
    TestWorld next(settings);
    // A second world on the same data folder reads the value back from disk.
    EXPECT_EQ(Prefs::getInt("volume"), 7);
}

TEST(CreateWorld, findsGeneratedModelsInTheBuildsFolderUnlessTheSettingsNameAnother) {
    // Left empty at first, so the lookup has to go on to the generated models.
    TempFolder assets("runtime-assets");
    WorldSettings settings = TestWorld::defaultSettings();
    settings.assetsRoot = assets.path();
    {
        TestWorld tw(settings);
        EXPECT_EQ(Resources::findFile("models/girl.glb"), fs::path(VERADELL_GENERATED_ASSETS_DIR) / "models/girl.glb");
    }
    TempFolder generated("runtime-generated");
    generated.write("models/girl.glb", "elsewhere");
    settings.generatedAssetsRoot = generated.path();
    {
        TestWorld tw(settings);
        EXPECT_EQ(Resources::findFile("models/girl.glb"), generated.path() / "models/girl.glb");
        // A folder named in the settings replaces the build's folder instead of being searched
        // before it, so a model absent from it is not found.
        EXPECT_EQ(Resources::findFile("models/boy.glb"), std::nullopt);
    }
    // The assets root comes before the generated folder: the same relative path now resolves to
    // this file.
    assets.write("models/girl.glb", "designer");
    TestWorld tw(settings);
    EXPECT_EQ(Resources::findFile("models/girl.glb"), assets.path() / "models/girl.glb");
}

TEST(CreateWorld, keepsPrefsInMemoryWithoutADataFolder) {
    {
        TestWorld tw;
        Prefs::setInt("volume", 7);
        EXPECT_EQ(Prefs::getInt("volume"), 7);
    }
    // With no data folder the value lived in the first world's memory and went with it.
    TestWorld next;
    EXPECT_FALSE(Prefs::hasKey("volume"));
}

TEST(CreateWorld, logsAnUnreadablePrefsFileAndStartsWithEmptyPrefs) {
    TempFolder data("runtime-broken");
    data.write("prefs.json", "{ not json");
    WorldSettings settings = TestWorld::defaultSettings();
    settings.dataFolder = data.path();
    TestWorld tw(settings);
    EXPECT_TRUE(logged(tw, "prefs.json"));
    EXPECT_FALSE(Prefs::hasKey("volume"));
    // Stepping once more shows that the world stays usable after the failed load.
    tw.step();
}

TEST(CreateWorld, logsADataFolderThatCannotBeMade) {
    TempFolder data("runtime-blocked");
    data.write("taken", "a file where the folder should go");
    WorldSettings settings = TestWorld::defaultSettings();
    // "taken" is a file, so no folder can be made below it. The error must name the path, and the
    // world is still created.
    settings.dataFolder = data.path() / "taken" / "saves";
    TestWorld tw(settings);
    EXPECT_TRUE(logged(tw, "taken"));
    EXPECT_FALSE(fs::is_directory(settings.dataFolder));
}

} // namespace
} // namespace veradell::test
