/*
 * Checks saving and loading against real files in a temporary folder. The world is pointed at that
 * folder, the hub saves or loads, and the test then looks at the bytes on disk, the hub's loaded
 * record and the log. The failure cases all ask for the same outcome: the earlier data stays as it
 * was and exactly one error names the save's path.
 */
#include "engine/platform/TempFolder.h"
#include "game/GameTestWorld.h"
#include "game/core/SaveGolden.h"

#include "game/core/GameState.h"
#include "game/core/SaveDataStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace veradell::test {
namespace {

namespace fs = std::filesystem;
using game::GameState;
using game::SaveData;

std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class GameStateSaveTest : public ::testing::Test {
protected:
    // The folder must come first, since the world's settings take its path, and the hub last,
    // since it lives in the world. Members are destroyed in reverse, so the folder outlasts both.
    GameStateSaveTest()
        : folder("save"), tw(GameTestWorld::settingsWith(folder.path())),
          hub(tw->createObject("GameState").addComponent<GameState>()) {}

    fs::path saveFile() const { return folder.path() / "gamesave.save"; }

    TempFolder folder;
    GameTestWorld tw;
    GameState& hub;
};

TEST_F(GameStateSaveTest, everySaveWritesTheStartingRecordWhateverTheCounters) {
    hub.Level = 9;
    hub.Kills = 4;
    hub.Coins = 50.0f;
    hub.SaveGame();
    const std::string first = TempFolder::read(saveFile());
    // A counter is changed between the saves to show that the second file is still the same, byte
    // for byte.
    hub.DayPlay = 12;
    hub.SaveGame();
    EXPECT_EQ(TempFolder::read(saveFile()), first);
    EXPECT_EQ(first, asText(kStartingSave));
    EXPECT_FALSE(fs::exists(folder.path() / "gamesave.save.tmp"));
}

TEST_F(GameStateSaveTest, aLoadAfterASaveGivesTheStartingRecordAndLeavesTheCounters) {
    hub.Kills = 4;
    hub.SaveGame();
    hub.LoadGame();
    ASSERT_TRUE(hub.game);
    // Loading fills only the record; the hub's own counters are not set from it, as the unchanged
    // kill count shows.
    EXPECT_EQ(*hub.game, SaveData(1, 0.0f, 100, 0, 1));
    EXPECT_EQ(hub.Kills, 4);
    EXPECT_TRUE(tw.log().containsExactly("Game Loaded"));
}

TEST_F(GameStateSaveTest, aLoadWithoutAFileSaysSoAndLeavesTheRecordEmpty) {
    hub.LoadGame();
    EXPECT_FALSE(hub.game);
    EXPECT_TRUE(tw.log().containsExactly("No game saved!"));
}

TEST_F(GameStateSaveTest, aDamagedOrForeignFileKeepsThePreviousRecordAndIsReportedWithItsPath) {
    const SaveData previous(5, 1.0f, 60, 2, 3);
    // The starting value differs from the starting save in every field, so a load that replaced
    // it, even in part, would be noticed.
    hub.game = previous;
    std::string foreign = asText(kStartingSave);
    // Eight bytes give way to eight others. The length stays right and only the content can give
    // the file away.
    foreign.replace(99, 8, "Trojaned");
    // One file is cut short, one has a byte too many, one has changed content and one is nothing
    // but zeros.
    const std::string damaged[] = {asText(kStartingSave).substr(0, 120), asText(kStartingSave) + "x", foreign,
                                   std::string(4096, '\0')};
    for (const std::string& bytes : damaged) {
        folder.write("gamesave.save", bytes);
        tw.log().clear();
        hub.LoadGame();
        EXPECT_EQ(hub.game, previous);
        EXPECT_FALSE(tw.log().contains("Game Loaded"));
        ASSERT_EQ(tw.log().entries().size(), 1u);
        EXPECT_EQ(tw.log().entries()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(tw.log().contains(saveFile().string()));
    }
}

// The kind of file has to be checked before it is opened and read: opening a FIFO normally waits
// for a writer, and /dev/zero never comes to an end. The words in the table are also looked for in
// the log, so they must match the hub's message.
TEST_F(GameStateSaveTest, aSaveThatIsNotARegularFileIsRefusedWithoutReadingIt) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases{
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a character device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        // Clears away the previous case. For a symbolic link this removes the link and not the
        // device behind it.
        fs::remove_all(saveFile());
        make(saveFile());
        tw.log().clear();
        hub.LoadGame();
        EXPECT_FALSE(hub.game);
        ASSERT_EQ(tw.log().entries().size(), 1u);
        EXPECT_EQ(tw.log().entries()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(tw.log().contains(saveFile().string()));
        EXPECT_TRUE(tw.log().contains(kind));
    }
}

TEST_F(GameStateSaveTest, aSaveThatCannotBeWrittenLeavesThePreviousFileWholeAndIsReported) {
    const auto previous = game::SaveDataStream::write(SaveData(7, 3.5f, 40, 1, 20));
    // The save is a link to a file whose temporary copy would be a path too long to make.
    const fs::path target = folder.fileAtPathLimit("gamesave.save");
    std::ofstream(target, std::ios::binary) << asText(previous);
    fs::create_symlink(target, saveFile());
    hub.SaveGame();
    EXPECT_EQ(TempFolder::read(target), asText(previous));
    EXPECT_TRUE(fs::is_symlink(saveFile()));
    // Counts the entries in the target's folder; the target itself must be the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1)
        << "a temporary file was left";
    ASSERT_EQ(tw.log().entries().size(), 1u);
    EXPECT_EQ(tw.log().entries()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(tw.log().contains(saveFile().string()));
}

} // namespace
} // namespace veradell::test
