#include "app/headless/HeadlessRunner.h"
#include "app/headless/WorldDump.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace veradell::test {

using namespace app;

namespace {

namespace fs = std::filesystem;

// Notes the frames in which W went down and up, as game code reads keys.
class KeyWatcher : public engine::ComponentOf<KeyWatcher> {
public:
    std::vector<std::uint64_t> downFrames;
    std::vector<std::uint64_t> upFrames;

    void onFrame() override {
        if (engine::Input::getKeyDown(engine::Key::W)) downFrames.push_back(engine::Time::frameCount());
        if (engine::Input::getKeyUp(engine::Key::W)) upFrames.push_back(engine::Time::frameCount());
    }
};

class QuitAtFrame : public engine::ComponentOf<QuitAtFrame> {
public:
    std::uint64_t frame = 0;

    void onFrame() override {
        if (engine::Time::frameCount() == frame) world().service<engine::DeviceInfo>().requestQuit();
    }
};

// A system failing outside any component callback, which nothing in the frame contains.
class FailingSystem : public engine::System {
public:
    void beginFrame(engine::World& world) override {
        if (world.time().frameCount == 3) throw std::runtime_error("input device lost");
    }
};

// A small game: "Test" holds a rotated root with a child, an inactive
// branch, a canvas with a button and an object kept across loads.
struct TestGame {
    int clicks = 0;
    std::uint64_t quitAt = 0; // 0: never
    bool failing = false;

    GameContent content() {
        auto registerScenes = [this](engine::World& world) {
            if (failing) world.addSystem(std::make_unique<FailingSystem>());
            world.scenes().define("Test", [this](engine::World& w) { buildTest(w); });
            world.scenes().define("Other", [](engine::World& w) { w.createObject("Lonely"); });
        };
        return {registerScenes, "Test"};
    }

    void buildTest(engine::World& world) {
        engine::SceneObject& root = world.createObject("Root");
        root.transform().setPosition({1.0f, 2.0f, 3.0f});
        root.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        root.addComponent<KeyWatcher>();
        world.createObject("Child", &root.transform()).transform().setLocalPosition({0.0f, 0.0f, 1.0f});

        engine::SceneObject& hidden = world.createObject("Hidden");
        world.createObject("Inner", &hidden.transform());
        hidden.setActive(false);

        engine::SceneObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::SceneObject& play = world.createObject("Play", &canvas.transform());
        play.addComponent<engine::RectTransform>();
        play.addComponent<engine::Button>().onClick.binding = [this] { ++clicks; };

        engine::SceneObject& keeper = world.createObject("Keeper");
        world.keepAcrossLoads(keeper);
        if (quitAt) keeper.addComponent<QuitAtFrame>().frame = quitAt;
    }
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    HeadlessRunnerTest() {
        folder = fs::temp_directory_path() /
                 ("veradell-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~HeadlessRunnerTest() override { fs::remove_all(folder); }

    // The run's own settings, with the log kept for the test and prefs in
    // memory unless the options name a data folder.
    static engine::WorldSettings settingsFor(const Options& options) {
        engine::WorldSettings settings = worldSettings(options);
        settings.echoLog = false;
        settings.captureLog = true;
        if (options.dataDir.empty()) settings.dataFolder.clear();
        return settings;
    }

    HeadlessRunner makeRunner(const Options& options) {
        return HeadlessRunner(options, settingsFor(options), game.content());
    }

    fs::path writeFile(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    }

    fs::path folder;
    TestGame game;
};

TEST_F(HeadlessRunnerTest, dumpListsEveryObjectWithWorldPosesAndComponents) {
    Options options;
    options.dt = 0.1;
    options.frames = 5;
    HeadlessRunner runner(options, settingsFor(options), game.content());
    runner.run();
    EXPECT_EQ(runner.framesRun(), 5u);

    const nlohmann::json dump = dumpWorld(runner.world());
    EXPECT_EQ(dump["frame"], 5);
    EXPECT_NEAR(dump["time"].get<double>(), 0.5, 1e-5);
    EXPECT_EQ(dump["scene"], "Test");

    std::vector<std::string> paths;
    std::vector<bool> active;
    for (const auto& object : dump["objects"]) {
        paths.push_back(object["path"]);
        active.push_back(object["active"]);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/Root", "/Root/Child", "/Hidden", "/Hidden/Inner", "/Canvas",
                                               "/Canvas/Play", "/Keeper"}));
    EXPECT_EQ(active, (std::vector<bool>{true, true, false, false, true, true, true}));

    const nlohmann::json& root = dump["objects"][0];
    EXPECT_EQ(root["components"], nlohmann::json({"Transform", "KeyWatcher"}));
    EXPECT_EQ(dump["objects"][5]["components"], nlohmann::json({"Transform", "RectTransform", "Button"}));
    // The child sits one unit along the root's forward, which the root's turn points along +X.
    const nlohmann::json& child = dump["objects"][1];
    const std::vector<float> expectedPosition{2.0f, 2.0f, 3.0f};
    const std::vector<float> expectedEuler{0.0f, 90.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(child["position"][i].get<float>(), expectedPosition[i], 1e-4f) << i;
        EXPECT_NEAR(child["euler"][i].get<float>(), expectedEuler[i], 1e-3f) << i;
    }
}

TEST_F(HeadlessRunnerTest, secondsBecomeTheFramesThatReachThem) {
    struct Case {
        double seconds;
        double dt;
        std::uint64_t frames;
    };
    for (const Case& c :
         {Case{1.0, 1.0 / 60.0, 60}, Case{0.5, 0.1, 5}, Case{0.05, 0.1, 1}, Case{0.0, 0.1, 0}, Case{2.1, 0.7, 3}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.dt));
        Options options;
        options.seconds = c.seconds;
        options.dt = c.dt;
        HeadlessRunner runner = makeRunner(options);
        runner.run();
        EXPECT_EQ(runner.framesRun(), c.frames);
    }
}

TEST_F(HeadlessRunnerTest, withoutALimitTheRunEndsWhenTheGameAsksToQuit) {
    game.quitAt = 7;
    HeadlessRunner runner = makeRunner(Options{});
    runner.run();
    EXPECT_EQ(runner.framesRun(), 7u);
}

TEST_F(HeadlessRunnerTest, scriptedKeysShowInTheFirstFrameAtOrAfterTheirTime) {
    struct Case {
        double dt;
        std::string script;
        std::vector<std::uint64_t> down;
        std::vector<std::uint64_t> up;
    };
    const std::vector<Case> cases = {
        {0.1, "0.3 key down W\n0.35 key up W\n", {4}, {5}},
        {0.1, "0.25 key down W\n", {4}, {}},
        // 3 × 0.7 comes out a hair under 2.1 in binary.
        {0.7, "2.1 key down W\n", {4}, {}},
        {1.0 / 60.0, "0 key down W\n0 key up W\n", {1}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Options options;
        options.dt = c.dt;
        options.frames = 6;
        options.inputFile = writeFile("keys.txt", c.script);
        HeadlessRunner runner = makeRunner(options);
        runner.run();
        const KeyWatcher* watcher = runner.world().findPath("/Root")->getComponent<KeyWatcher>();
        EXPECT_EQ(watcher->downFrames, c.down);
        EXPECT_EQ(watcher->upFrames, c.up);
    }
}

TEST_F(HeadlessRunnerTest, aClickOnAPathThatFindsNothingIsLoggedAndTheRunGoesOn) {
    Options options;
    options.dt = 0.1;
    options.frames = 4;
    options.inputFile = writeFile("clicks.txt", "0 click /Nowhere/Button\n0.2 click /Canvas/Play\n");
    HeadlessRunner runner = makeRunner(options);
    runner.run();
    EXPECT_EQ(runner.framesRun(), 4u);
    EXPECT_EQ(game.clicks, 1);
    bool logged = false;
    for (const engine::LogEntry& entry : runner.world().log().entries())
        logged |= entry.level == engine::LogLevel::Error && entry.message.find("/Nowhere/Button") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(HeadlessRunnerTest, runHeadlessCreatesTheDataFolderAndWritesTheDumpAtExit) {
    Options options;
    options.frames = 2;
    options.scene = "Other";
    options.dataDir = folder / "data" / "nested";
    options.dumpFile = folder / "dump.json";
    std::ostringstream errors;
    EXPECT_EQ(runHeadless(options, settingsFor(options), game.content(), errors), 0) << errors.str();
    EXPECT_TRUE(fs::is_directory(options.dataDir));

    std::ifstream in(options.dumpFile);
    const nlohmann::json dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["frame"], 2);
    EXPECT_EQ(dump["scene"], "Other");
    EXPECT_EQ(dump["objects"][0]["path"], "/Lonely");
    EXPECT_FALSE(fs::exists(folder / "dump.json.tmp"));
}

TEST_F(HeadlessRunnerTest, failuresGiveTheirExitStatusAndAMessageNamingTheCause) {
    struct Case {
        std::string name;
        std::function<void(Options&)> setUp;
        int status;
        std::vector<std::string> fragments;
    };
    const std::vector<Case> cases = {
        {"unknown scene", [](Options& o) { o.scene = "Nope"; }, 2, {"--scene", "'Nope'", "Test"}},
        {"missing input file",
         [&](Options& o) { o.inputFile = folder / "missing.txt"; },
         2,
         {"--input", "missing.txt"}},
        {"malformed input file",
         [&](Options& o) { o.inputFile = writeFile("bad.txt", "0.1 key down W\n0.2 jump\n"); },
         2,
         {"--input", "bad.txt", "line 2", "jump"}},
        {"data folder blocked by a file",
         [&](Options& o) { o.dataDir = writeFile("in-the-way", "") / "data"; },
         2,
         {"--data-dir", "in-the-way"}},
        {"dump into a missing folder",
         [&](Options& o) { o.dumpFile = folder / "absent" / "dump.json"; },
         1,
         {"--dump", "dump.json"}},
        {"exception escaping the frame", [&](Options&) { game.failing = true; }, 1, {"frame 3", "input device lost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.failing = false;
        Options options;
        options.frames = 5;
        c.setUp(options);
        std::ostringstream errors;
        EXPECT_EQ(runHeadless(options, settingsFor(options), game.content(), errors), c.status);
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(errors.str().find(fragment), std::string::npos) << errors.str();
    }
}

} // namespace
} // namespace veradell::test
