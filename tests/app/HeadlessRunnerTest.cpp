/*
 * Runs small worlds without a window, at a fixed time step, and checks the state, log and files
 * they leave behind. A test fills the options, often with a script written to its own temporary
 * folder; the fixture turns them into world settings and the test game into content, and the
 * runner builds the world from both. Tests then either run to the end or step frame by frame and
 * look at the live world or its JSON dump. Scripted times follow one rule throughout: frame n
 * starts at (n - 1) × dt. The last tests go through runHeadless instead, for exit status and error
 * text.
 */
#include "app/headless/HeadlessRunner.h"
#include "app/headless/WorldDump.h"

#include "app/window/TouchControls.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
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
    // Frame numbers count from 1, so a key scripted at time 0 is noted as frame 1. A key held down
    // adds no further entries, which lets the tests compare the complete lists.
    std::vector<std::uint64_t> downFrames;
    std::vector<std::uint64_t> upFrames;

    void onFrame() override {
        // Down and up are tested separately, so a press and a release seen in the same frame would
        // both be noted.
        if (engine::Input::getKeyDown(engine::Key::W)) downFrames.push_back(engine::Time::frameCount());
        if (engine::Input::getKeyUp(engine::Key::W)) upFrames.push_back(engine::Time::frameCount());
    }
};

// Walks its capsule along z at the "Vertical" axis times 4 m/s.
class Walker : public engine::ComponentOf<Walker> {
public:
    // Needs a capsule on the same object, as the lookup is used without a check; buildWalls adds
    // it before this component. The raw axis gives the scripted value directly, so 1 means 4 m/s
    // from the first frame.
    void onFrame() override {
        getComponent<engine::CharacterCapsule>()->simpleMove(
            {0.0f, 0.0f, 4.0f * engine::VirtualInput::getAxisRaw("Vertical")});
    }
};

// Asks the device to quit from inside a frame. That frame still completes and counts, so a request
// in frame 7 ends a run of 7 frames.
class QuitAtFrame : public engine::ComponentOf<QuitAtFrame> {
public:
    // Left at 0 it matches no frame, since the first one is number 1.
    std::uint64_t frame = 0;

    void onFrame() override {
        if (engine::Time::frameCount() == frame) world().service<engine::DeviceInfo>().requestQuit();
    }
};

// A system failing outside any component callback, which nothing in the frame contains.
class FailingSystem : public engine::System {
public:
    // Throws in the third frame, so two good frames come first and the reported frame number can
    // be told apart from a failure at start-up.
    void beginFrame(engine::World& world) override {
        if (world.time().frameCount == 3) throw std::runtime_error("input device lost");
    }
};

// A small game: "Test" holds a rotated root with a child, an inactive
// branch, a canvas with a button and an object kept across loads.
struct TestGame {
    // Raised by the Play button's binding, which holds a pointer to this object. The count
    // outlives each runner, so tests that loop over several runs set it back to 0.
    int clicks = 0;
    std::uint64_t quitAt = 0; // 0: never
    // Read when the content is registered with a world, so it has to be set before the runner is
    // built.
    bool failing = false;

    // The lambdas keep a pointer to this object, so it must outlive every runner built from the
    // content. "Test" is the scene a run gets when its options name none.
    GameContent content() {
        auto registerScenes = [this](engine::World& world) {
            if (failing) world.addSystem(std::make_unique<FailingSystem>());
            world.scenes().define("Test", [this](engine::World& w) { buildTest(w); });
            world.scenes().define("Other", [](engine::World& w) { w.createObject("Lonely"); });
            world.scenes().define("Walls", [](engine::World& w) { buildWalls(w); });
        };
        return {registerScenes, "Test", {}};
    }

    // The order of creation matters: the dump test compares the full list of paths and picks
    // objects by index, 0 for Root, 1 for Child and 5 for Play. A new object belongs at the end,
    // or those indexes have to move with it.
    void buildTest(engine::World& world) {
        engine::SceneObject& root = world.createObject("Root");
        root.transform().setPosition({1.0f, 2.0f, 3.0f});
        root.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        root.addComponent<KeyWatcher>();
        world.createObject("Child", &root.transform()).transform().setLocalPosition({0.0f, 0.0f, 1.0f});

        engine::SceneObject& hidden = world.createObject("Hidden");
        world.createObject("Inner", &hidden.transform());
        // Only the parent is switched off, yet the dump has to report Inner as inactive too.
        hidden.setActive(false);

        engine::SceneObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::SceneObject& play = world.createObject("Play", &canvas.transform());
        // Left at its default placement, which puts the button over the centre of the 1280 by 720
        // screen. The touch cases rely on it: 640 360 hits, 700 420 misses.
        play.addComponent<engine::RectTransform>();
        play.addComponent<engine::Button>().onClick.binding = [this] { ++clicks; };

        engine::SceneObject& keeper = world.createObject("Keeper");
        world.keepAcrossLoads(keeper);
        // The quitting component is added only on request, so that other runs end at their own
        // limit.
        if (quitAt) keeper.addComponent<QuitAtFrame>().frame = quitAt;
    }

    // A floor with a wall across it from z = 4.5 to 5.5; a walking capsule in
    // front of it and a navigation agent beside it.
    static void buildWalls(engine::World& world) {
        // Takes the centre and the full size. The floor, centred at y -0.5 and 1 high, has its top
        // at y = 0, the height at which the walker and the agent are placed.
        auto box = [&](const char* name, engine::Vec3 centre, engine::Vec3 size) {
            engine::SceneObject& object = world.createObject(name);
            object.transform().setPosition(centre);
            object.addComponent<engine::BoxCollider>().size = size;
        };
        box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        box("Wall", {0.0f, 1.5f, 5.0f}, {10.0f, 3.0f, 1.0f});
        engine::SceneObject& walker = world.createObject("Walker");
        walker.addComponent<engine::CharacterCapsule>();
        walker.addComponent<Walker>();
        engine::SceneObject& agent = world.createObject("Agent");
        // The wall spans x from -5 to 5, so at x = -10 the agent starts clear of it.
        agent.transform().setPosition({-10.0f, 0.0f, 0.0f});
        agent.addComponent<engine::NavAgent>();
    }
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    // The test name and process id keep tests running side by side out of each other's files. A
    // folder left by an earlier process with the same id is cleared first, so every test starts
    // with an empty one.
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
        // Starts from the settings a real run would use and changes only the log and the data
        // folder, so seed, device and the rest stay under test.
        engine::WorldSettings settings = worldSettings(options);
        settings.echoLog = false;
        settings.captureLog = true;
        if (options.dataDir.empty()) settings.dataFolder.clear();
        return settings;
    }

    // The content points into the fixture's game. That is sound because a runner is local to the
    // test body and is gone before the fixture's members are destroyed.
    HeadlessRunner makeRunner(const Options& options) {
        return HeadlessRunner(options, settingsFor(options), game.content());
    }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // complete before the path is returned. A second call with the same name replaces the text,
    // which the looping tests rely on.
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
    // Five steps of 0.1 s. The tolerance allows for rounding in the summed time.
    EXPECT_NEAR(dump["time"].get<double>(), 0.5, 1e-5);
    EXPECT_EQ(dump["scene"], "Test");

    std::vector<std::string> paths;
    std::vector<bool> active;
    for (const auto& object : dump["objects"]) {
        paths.push_back(object["path"]);
        active.push_back(object["active"]);
    }
    // Parents come directly before their children and roots keep their creation order. Inactive
    // objects are listed as well.
    EXPECT_EQ(paths, (std::vector<std::string>{"/Root", "/Root/Child", "/Hidden", "/Hidden/Inner", "/Canvas",
                                               "/Canvas/Play", "/Keeper"}));
    EXPECT_EQ(active, (std::vector<bool>{true, true, false, false, true, true, true}));

    const nlohmann::json& root = dump["objects"][0];
    // The transform leads the list even though no test adds it; the others follow in the order
    // they were added.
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

TEST(WorldSettingsTest, aHeadlessRunRepeatsItsSeedAndAWindowRunGetsAFreshOneUnlessOneIsGiven) {
    Options headless;
    headless.headless = true;
    EXPECT_EQ(worldSettings(headless).seed, 0u);
    Options window;
    // Two calls with the same options have to differ, so the seed is drawn on each call and not
    // once per process.
    EXPECT_NE(worldSettings(window).seed, worldSettings(window).seed);
    window.seed = 7;
    headless.seed = 7;
    EXPECT_EQ(worldSettings(window).seed, 7u);
    EXPECT_EQ(worldSettings(headless).seed, 7u);
}

TEST_F(HeadlessRunnerTest, secondsBecomeTheFramesThatReachThem) {
    // A part of a step counts as a full frame, so 0.05 s at 0.1 gives 1. The last case guards the
    // rounding: 2.1 / 0.7 comes out just above 3 in binary, and plain rounding up would run 4
    // frames instead of 3.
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
    // Set before the runner is made, because the scene builder reads it. With neither frames nor
    // seconds in the options, the quit request is all that ends this run.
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
    // At dt 0.1, frame 4 starts at 0.3 s and frame 5 at 0.4 s, so a key at 0.25 waits for frame 4
    // and one at 0.35 for frame 5. In the last row press and release share a time, and the release
    // is held over to frame 2 so that game code sees both.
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
        // Runs past the last expected event, so a key reported twice would show up in the lists.
        options.frames = 6;
        options.inputFile = writeFile("keys.txt", c.script);
        HeadlessRunner runner = makeRunner(options);
        runner.run();
        // The watcher belongs to the runner's world, so it is read while the runner is still in
        // scope.
        const KeyWatcher* watcher = runner.world().findPath("/Root")->getComponent<KeyWatcher>();
        EXPECT_EQ(watcher->downFrames, c.down);
        EXPECT_EQ(watcher->upFrames, c.up);
    }
}

TEST_F(HeadlessRunnerTest, aClickOnAPathThatFindsNothingIsLoggedAndTheRunGoesOn) {
    Options options;
    options.dt = 0.1;
    options.frames = 4;
    // The failing click comes first, so the later one shows that the rest of the script is still
    // carried out.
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

// As in the window: arrows and Return work the focus while the pointer is
// free, and a finger that no on-screen control takes presses the widget under it.
TEST_F(HeadlessRunnerTest, scriptedArrowsReturnAndTouchesWorkTheWidgets) {
    // Return alone clicks nothing, since a first selected widget is only where the arrows begin;
    // the Down key has to bring the focus there first. With the cursor locked the same keys leave
    // the button alone. The last touch lands 60 pixels right of and above the centre, outside the
    // button.
    const struct {
        const char* script;
        bool locked;
        int clicks;
    } cases[] = {
        {"0 key down Down\n0.1 key down Return\n", false, 1},
        {"0 key down Down\n0.1 key down Return\n", true, 0},
        {"0.1 key down Return\n", false, 0},
        {"0 touch down 0 640 360\n0.1 touch up 0\n", false, 1},
        {"0 touch down 0 700 420\n0.1 touch up 0\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script + std::string(c.locked ? " locked" : ""));
        // The game is shared by all the cases, so clicks from the previous one would be counted
        // again.
        game.clicks = 0;
        Options options;
        options.dt = 0.1;
        options.frames = 4;
        options.inputFile = writeFile("widgets.txt", c.script);
        HeadlessRunner runner = makeRunner(options);
        // The scene already exists once the runner is constructed, so it can be altered here
        // before the first frame.
        engine::SceneObject& play = *runner.world().findPath("/Canvas/Play");
        play.addComponent<engine::Image>(); // what a finger hits
        runner.world().system<engine::UiSystem>().focus().setFirstSelected(&play);
        runner.world().service<engine::DeviceInfo>().setCursorLocked(c.locked);
        runner.run();
        EXPECT_EQ(game.clicks, c.clicks);
    }
}

TEST_F(HeadlessRunnerTest, aMovePutsACapsuleBehindAWallAndTheWallThenHoldsItThere) {
    Options options;
    options.dt = 0.05;
    options.scene = "Walls";
    // All three lines for time 2 and later fall in frame 41, which starts at 40 × 0.05 = 2 s. The
    // move and the reversed axis therefore take effect together.
    options.inputFile = writeFile("move.txt", "0 axis Vertical 1\n"
                                              "2 move /Walker 0 0 8 180\n"
                                              "2 axis Vertical -1\n");
    HeadlessRunner runner = makeRunner(options);
    // The references stay good over the steps because the walker is moved, never destroyed or
    // rebuilt.
    const engine::Transform& walker = runner.world().findPath("/Walker")->transform();
    const auto& capsule = *runner.world().findPath("/Walker")->getComponent<engine::CharacterCapsule>();
    // Two seconds at 4 m/s would cover 8 m, so stopping near z = 4 shows the wall at work and not
    // a walk that ran out of time.
    for (int i = 0; i < 40; ++i) runner.step();
    // Walked into the wall's front face, radius 0.5 and the skin clear of it.
    EXPECT_NEAR(walker.position().z, 4.0f, 0.1f);

    runner.step();
    // Through the wall at once; the frame's own walk back starts from there.
    EXPECT_NEAR(walker.position().z, 8.0f - 4.0f * 0.05f, 0.02f);
    EXPECT_NEAR(walker.eulerAngles().y, 180.0f, 0.01f);
    EXPECT_LT(capsule.velocity().z, 0.0f);
    // Another 40 frames at 0.2 m each are far more than the 1.8 m from z = 7.8 to the wall, so the
    // walker has time to arrive and push against it.
    for (int i = 0; i < 40; ++i) runner.step();
    // Walked back into the wall's far face, and held there.
    EXPECT_NEAR(walker.position().z, 6.0f, 0.1f);
    EXPECT_TRUE(capsule.isGrounded());
}

TEST_F(HeadlessRunnerTest, aMovedAgentStartsFromWhereItWasPut) {
    Options options;
    options.dt = 0.05;
    options.scene = "Walls";
    // Both moves fall in frame 11, which starts at 10 × 0.05 = 0.5 s. The second names an object
    // that does not exist and must only leave a log entry.
    options.inputFile = writeFile("agent.txt", "0.5 move /Agent 10 0 10\n0.5 move /Nowhere 1 2 3\n");
    HeadlessRunner runner = makeRunner(options);
    engine::SceneObject& object = *runner.world().findPath("/Agent");
    auto& agent = *object.getComponent<engine::NavAgent>();
    runner.step();
    // The destination is set before the scripted move, so the test can tell whether the order
    // survives being put elsewhere.
    ASSERT_TRUE(agent.setDestination({10.0f, 0.0f, -10.0f}));
    // Brings the count to 12 frames: the move lands in frame 11, leaving two frames of walking
    // from the new place. Hence z has dropped below 10 but is still above 9.
    for (int i = 0; i < 11; ++i) runner.step();

    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(object.transform().position().x, 10.0f, 0.05f);
    EXPECT_LT(object.transform().position().z, 10.0f);
    EXPECT_GT(object.transform().position().z, 9.0f);
    EXPECT_EQ(agent.destination(), engine::Vec3(10.0f, 0.0f, -10.0f));
    // The route from x = 10 runs straight along z and passes the wall's end at x = 5, so the
    // distance left is simply z minus -10.
    EXPECT_NEAR(agent.remainingDistance(), object.transform().position().z + 10.0f, 0.2f);
    EXPECT_TRUE(runner.world().log().contains("Scripted move: no object at /Nowhere"));
}

TEST_F(HeadlessRunnerTest, aScriptedDumpShowsTheWorldAsTheFramesBeforeItLeftIt) {
    Options options;
    options.dt = 0.1;
    options.frames = 6;
    options.inputFile =
        writeFile("dumps.txt", "0.2 dump " + (folder / "two.json").string() + "\n0.4 move /Root 5 6 7\n0.4 dump " +
                                   (folder / "four.json").string() + "\n");
    HeadlessRunner runner = makeRunner(options);
    runner.run();
    std::ifstream two(folder / "two.json");
    std::ifstream four(folder / "four.json");
    const nlohmann::json early = nlohmann::json::parse(two);
    const nlohmann::json late = nlohmann::json::parse(four);
    // A dump at 0.2 s is taken as frame 3 starts, when 2 frames are complete, and the one at 0.4 s
    // after 4.
    EXPECT_EQ(early["frame"], 2);
    EXPECT_EQ(late["frame"], 4);
    EXPECT_EQ(early["objects"][0]["position"], nlohmann::json({1.0, 2.0, 3.0}));
    EXPECT_EQ(late["objects"][0]["position"], nlohmann::json({5.0, 6.0, 7.0}));

    // The folder "absent" is never created, so the dump cannot be written and the run ends with
    // status 1. The message names frame 3, the frame being started, where a successful dump at
    // this time would say 2.
    options.inputFile = writeFile("bad-dump.txt", "0.2 dump " + (folder / "absent" / "d.json").string() + "\n");
    std::ostringstream errors;
    EXPECT_EQ(runHeadless(options, settingsFor(options), game.content(), errors), 1);
    EXPECT_NE(errors.str().find("frame 3"), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("d.json"), std::string::npos) << errors.str();
}

TEST_F(HeadlessRunnerTest, thePlaygroundDumpCarriesThePlayersFlagsAndThePanelTexts) {
    Options options;
    // At the default step of 1/60 s this is 1.5 s, enough to reach the dump at 1.0 s. The move at
    // 0.5 s leaves the player 30 frames in the new place before its state is recorded.
    options.frames = 90;
    options.scene = "Playground";
    options.inputFile =
        writeFile("swim.txt", "0.5 move /Player 9 0.2 0\n1.0 dump " + (folder / "swim.json").string() + "\n");
    // Uses the real game's content instead of the small test game, since the scene and its
    // components are what is being checked.
    HeadlessRunner runner(options, settingsFor(options), gameContent());
    runner.run();
    std::ifstream in(folder / "swim.json");
    const nlohmann::json dump = nlohmann::json::parse(in);
    // Fields and components are parallel arrays, so the index of a component's name also finds its
    // fields. The result is a copy; when nothing matches, the failure is recorded and a null value
    // returned.
    auto fieldsOf = [&](const std::string& path, const std::string& component) {
        for (const nlohmann::json& object : dump["objects"])
            if (object["path"] == path)
                for (std::size_t i = 0; i < object["components"].size(); ++i)
                    if (object["components"][i] == component) return object["fields"][i];
        ADD_FAILURE() << "no " << component << " at " << path;
        return nlohmann::json();
    };
    const nlohmann::json character = fieldsOf("/Player", "Character");
    EXPECT_EQ(character["isSwimming"], true);
    // Only the type is pinned here; whether a swimmer touches the ground is left open.
    EXPECT_TRUE(character["IsGrounded"].is_boolean());
    EXPECT_EQ(character["isPlayer"], true);
    EXPECT_EQ(fieldsOf("/Canvas/PanelHelp/Text", "Text")["shown"],
              fieldsOf("/Canvas/PanelHelp/Text", "TextoUI")["text"]);
    EXPECT_NE(fieldsOf("/Canvas/PanelHelp/Text", "Text")["shown"].get<std::string>().find("Space"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, onAPhoneScriptedTouchesPressTheOnScreenControls) {
    TouchControls controls;
    // Laid out at 1280 by 720 so that the points computed here match where the run places its own
    // controls.
    controls.layout({1280.0f, 720.0f});
    // Script points measure y from the bottom, the controls from the top.
    auto scripted = [](engine::Vec2 point) { return std::to_string(point.x) + " " + std::to_string(720.0f - point.y); };
    // The right edge of the stick's base, a full push to the right, which is why the direction's x
    // is expected above 0.9.
    const engine::Vec2 stick = controls.stickBase().centre + engine::Vec2(controls.stickBase().radius, 0.0f);
    // Three fingers go down at once: one on the stick, one on the first button and one in the
    // middle of the screen, off both.
    const std::string script = "0 touch down 0 " + scripted(stick) + "\n0 touch down 1 " +
                               scripted(controls.buttons()[0].area.centre) + "\n0 touch down 2 640 360\n";
    struct Case {
        engine::DeviceKind device;
        bool controlsOn;
        bool tvMode;
        bool touch;
        bool pressesControls;
    };
    for (const Case& c : {Case{engine::DeviceKind::Desktop, true, false, false, false},
                          Case{engine::DeviceKind::Phone, true, false, true, true},
                          Case{engine::DeviceKind::Phone, false, false, true, false},
                          Case{engine::DeviceKind::Tv, true, true, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.device));
        Options options;
        options.device = c.device;
        options.inputFile = writeFile("touch.txt", script);
        HeadlessRunner runner = makeRunner(options);
        engine::World& world = runner.world();
        // Has to be set before the step, as the script's touches land in that first frame.
        world.system<engine::ControllerSystem>().setTouchControlsEnabled(c.controlsOn);
        runner.step();
        EXPECT_EQ(world.service<engine::DeviceInfo>().isTvMode(), c.tvMode);
        EXPECT_EQ(world.service<engine::DeviceInfo>().supportsTouch(), c.touch);
        engine::InputDevice& touchDevice = world.system<engine::ControllerSystem>().touchDevice();
        // One expected value covers both ways: where the controls do not take the touches, the
        // stick must stay at rest and the button up.
        EXPECT_EQ(touchDevice.direction().x > 0.9f, c.pressesControls);
        EXPECT_EQ(touchDevice.action1().isPressed(), c.pressesControls);
        // A touch off the controls, and on other devices every touch, stays a plain touch.
        EXPECT_EQ(world.system<engine::InputSystem>().touchCount(), c.pressesControls ? 1 : 3);
    }
}

TEST_F(HeadlessRunnerTest, runHeadlessCreatesTheDataFolderAndWritesTheDumpAtExit) {
    Options options;
    options.frames = 2;
    options.scene = "Other";
    // Neither level of this path exists yet, so both have to be created.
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
    // No temporary file may be left beside the finished dump.
    EXPECT_FALSE(fs::exists(folder / "dump.json.tmp"));
}

TEST_F(HeadlessRunnerTest, aDumpThroughALinkReplacesTheLinkedFileAndKeepsTheLink) {
    Options options;
    options.frames = 1;
    options.scene = "Other";
    // The old text is not valid JSON, so if the dump went anywhere else the parse at the end would
    // fail.
    writeFile("dump-target.json", "old");
    options.dumpFile = folder / "dump.json";
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("dump-target.json", options.dumpFile);
    std::ostringstream errors;
    EXPECT_EQ(runHeadless(options, settingsFor(options), game.content(), errors), 0) << errors.str();
    EXPECT_TRUE(fs::is_symlink(options.dumpFile));
    std::ifstream in(folder / "dump-target.json");
    EXPECT_EQ(nlohmann::json::parse(in)["frame"], 1);
}

TEST_F(HeadlessRunnerTest, failuresGiveTheirExitStatusAndAMessageNamingTheCause) {
    struct Case {
        std::string name;
        std::function<void(Options&)> setUp;
        int status;
        std::vector<std::string> fragments;
    };
    // Status 2 marks options refused before any frame runs; status 1 marks a failure during the
    // run or while writing its result. So a dump onto a folder gives 2, but a dump into a folder
    // that does not exist gives 1. The set-up lambdas run inside the loop, so each creates its
    // files just before its own case.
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
        {"input file that is a folder",
         [&](Options& o) {
             o.inputFile = folder / "script-folder";
             fs::create_directory(o.inputFile);
         },
         2,
         {"--input", "script-folder", "a folder, not a regular file"}},
        {"input file that is a FIFO",
         [&](Options& o) {
             // Opening a FIFO for reading blocks until something writes to it, so the kind of file
             // has to be checked before the open, or this case would hang.
             o.inputFile = folder / "script-fifo";
             ::mkfifo(o.inputFile.c_str(), 0644);
         },
         2,
         {"--input", "script-fifo", "a FIFO"}},
        {"input file that is a device", [&](Options& o) { o.inputFile = "/dev/zero"; }, 2, {"--input", "/dev/zero"}},
        {"dump onto a folder",
         [&](Options& o) {
             o.dumpFile = folder / "dump-folder";
             fs::create_directory(o.dumpFile);
         },
         2,
         {"--dump", "dump-folder", "a folder, not a regular file"}},
        {"dump through a link onto a FIFO",
         [&](Options& o) {
             ::mkfifo((folder / "dump-fifo").c_str(), 0644);
             // The check has to follow the link to the FIFO, while the message still names the
             // path the user gave.
             o.dumpFile = folder / "dump-link";
             fs::create_symlink("dump-fifo", o.dumpFile);
         },
         2,
         {"--dump", "dump-link", "a FIFO"}},
        {"dump into a missing folder",
         [&](Options& o) { o.dumpFile = folder / "absent" / "dump.json"; },
         1,
         {"--dump", "dump.json"}},
        {"exception escaping the frame", [&](Options&) { game.failing = true; }, 1, {"frame 3", "input device lost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, since the game outlives them and a case that sets it would affect
        // those added after it.
        game.failing = false;
        Options options;
        options.frames = 5;
        // Runs before the settings are derived, because they depend on the data folder a case may
        // set.
        c.setUp(options);
        std::ostringstream errors;
        EXPECT_EQ(runHeadless(options, settingsFor(options), game.content(), errors), c.status);
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(errors.str().find(fragment), std::string::npos) << errors.str();
    }
}

} // namespace
} // namespace veradell::test
