/*
 * Runs whole quests from input scripts and then checks the state dumps they leave behind. Building
 * a QuestRun does all the playing: it copies the script with its output paths changed, sets up the
 * options and runs the game to the end. Afterwards the object only reads dumps, through fields and
 * the short helpers built on it. Checks therefore look at moments the script chose, by dump name,
 * and never at a live world.
 */
#include "app/headless/HeadlessRunner.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace veradell::test {
namespace {

namespace fs = std::filesystem;

const fs::path kQuestScripts = fs::path(VERADELL_ASSETS_DIR).parent_path() / "tests" / "content" / "scripts";
constexpr const char* kPlayer = "/Creator/Girls/Girls 1";

// Runs a script of tests/content/scripts in the town, in play, with its
// dumps (written to out/) landing in the test's own folder instead.
class QuestRun {
public:
    QuestRun(const std::string& script, double seconds, const std::string& date, double dt = 1.0 / 60.0)
        : m_folder("questrun") {
        std::ifstream in(kQuestScripts / script);
        std::stringstream text;
        text << in.rdbuf();
        std::string lines = text.str();
        // Joining an empty name adds the closing separator, so a file name can follow directly.
        const std::string out = (m_folder.path() / "").string();
        // The leading blank makes sure that only an argument starting with out/ is matched. It is
        // kept by starting at at + 1, and 4 is the length of out/, so " out/x" becomes a blank,
        // the folder's path and x.
        for (std::size_t at = lines.find(" out/"); at != std::string::npos; at = lines.find(" out/", at))
            lines.replace(at + 1, 4, out);
        const fs::path copy = m_folder.path() / script;
        // The temporary stream closes at the end of this statement, so the copy is complete before
        // the runner opens it.
        std::ofstream(copy) << lines;

        app::Options options;
        options.headless = true;
        options.scene = "VeradellDia";
        options.play = true;
        options.seconds = seconds;
        options.dt = dt;
        options.inputFile = copy;
        options.dataDir = m_folder.path() / "data";
        options.date = engine::DateTime::parse(date);
        engine::WorldSettings settings = app::worldSettings(options);
        settings.echoLog = false;
        settings.captureLog = true;
        app::HeadlessRunner runner(options, settings, app::gameContent());
        runner.run();
    }

    // The fields `component` shows at `path` in the dump named `dump`.
    nlohmann::json fields(const std::string& dump, const std::string& path, const std::string& component) const {
        // A dump that was never written leaves the stream unreadable, and parse throws, which
        // fails the test. In each object, components and fields run in parallel: the entry at
        // index i of one describes index i of the other.
        std::ifstream in(m_folder.path() / (dump + ".json"));
        const nlohmann::json all = nlohmann::json::parse(in);
        for (const nlohmann::json& object : all["objects"])
            if (object["path"] == path)
                for (std::size_t i = 0; i < object["components"].size(); ++i)
                    if (object["components"][i] == component) return object["fields"][i];
        // A non-fatal failure, as the function must return something. The empty object then yields
        // null for the wanted field, and turning that into a bool or string throws.
        ADD_FAILURE() << "no " << component << " at " << path << " in " << dump;
        return nlohmann::json::object();
    }

    bool onEvent(const std::string& dump) const { return fields(dump, "/GameState", "GameState")["playerisOnEvent"]; }
    nlohmann::json flowers(const std::string& dump) const { return fields(dump, "/ChallengeFlowers", "GameEvent"); }
    bool booksRun(const std::string& dump) const { return fields(dump, "/ChallengeBooks", "GameEvent")["isInProcess"]; }
    std::string text(const std::string& dump, const std::string& path) const {
        return fields(dump, path, "Text")["text"];
    }

private:
    TempFolder m_folder;
};

// A fixed date keeps these runs the same on whatever day the tests are run.
constexpr const char* kApril = "2027-04-15T12:00:00";

TEST(QuestRunsTest, aWonChallengeShowsTheWinPanelAndLeavesThePlayerFreeForTheNextOffer) {
    const QuestRun run("town-challenge-win.txt", 14.5, kApril);
    EXPECT_TRUE(run.onEvent("win-running"));
    EXPECT_EQ(run.text("win-running", "/Canvas/PanelCounter/Panel_counter/Count"), "0/6");
    EXPECT_EQ(run.text("win-five", "/Canvas/PanelCounter/Panel_counter/Count"), "5/6");
    // Compared as JSON values, so the field has to be the boolean true; a number or a string would
    // not be equal.
    EXPECT_EQ(run.flowers("win-won")["isComplete"], true);
    EXPECT_FALSE(run.onEvent("win-won"));
    EXPECT_EQ(run.text("win-result", "/Canvas/PanelComplete/TextComplete"),
              "Well done! You collected everything in time.");
    EXPECT_EQ(run.fields("win-result", kPlayer, "AnimationController")["state"], "Happy");
    EXPECT_EQ(run.flowers("win-continued")["isInProcess"], false);
    EXPECT_TRUE(run.booksRun("win-second")) << "the second NPC's offer is accepted";
    EXPECT_TRUE(run.onEvent("win-second"));
}

TEST(QuestRunsTest, aChallengeLeftToTheClockIsLostAndTheNextOfferIsStillAccepted) {
    // Waiting for the clock makes this the longest run. Steps of a thirtieth of a second need 2625
    // frames for 87.5 s instead of 5250.
    const QuestRun run("town-challenge-lost.txt", 87.5, kApril, 1.0 / 30.0);
    EXPECT_EQ(run.flowers("lost-running")["currentObject"], 1);
    // A lost challenge is neither complete nor in process; isComplete is what tells it from a won
    // one.
    EXPECT_EQ(run.flowers("lost-lost")["isComplete"], false);
    EXPECT_EQ(run.flowers("lost-lost")["isInProcess"], false);
    EXPECT_FALSE(run.onEvent("lost-lost"));
    EXPECT_EQ(run.text("lost-result", "/Canvas/PanelComplete/TextComplete"), "Time is up! Try again.");
    EXPECT_TRUE(run.booksRun("lost-second"));
}

TEST(QuestRunsTest, theMarkersReadoutFallsToZeroAtEachRingAndNeverBelow) {
    const QuestRun run("town-delivery.txt", 9.0, kApril);
    const std::string marker = "/CameraRig/Pivot/SpringArm/CollisionSocket/Main Camera";
    // The readout is a text with its unit and must match exactly. The last two rows both expect
    // 0m, so coming still closer must not produce a negative number.
    const struct {
        const char* dump;
        const char* meter;
    } readouts[] = {{"delivery-5m", "5m"}, {"delivery-1m", "1m"}, {"delivery-0m", "0m"}, {"delivery-close", "0m"}};
    for (const auto& r : readouts) EXPECT_EQ(run.fields(r.dump, marker, "MissionWaypoint")["meter"], r.meter) << r.dump;
    EXPECT_EQ(run.fields("delivery-one", "/DeliveryQuest", "PlacesEvent")["pos"], 1);
    EXPECT_EQ(run.fields("delivery-done", "/DeliveryQuest", "PlacesEvent")["isComplete"], true);
    EXPECT_FALSE(run.onEvent("delivery-done"));
}

TEST(QuestRunsTest, onAListedBirthdayThePartyGreetsTheStudentByName) {
    // The greeting depends on the date, so this run passes its own instead of kApril.
    const QuestRun run("birthday-greeting.txt", 2.5, "2027-01-18T12:00:00");
    EXPECT_EQ(run.text("birthday", "/CanvasManager/PanelInformation/Panel/Text"), "Happy birthday, Valeria.");
}

} // namespace
} // namespace veradell::test
