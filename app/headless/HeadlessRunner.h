#pragma once

#include "app/headless/CommandLine.h"
#include "app/window/TouchControls.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// Something the command line named that a run cannot use (the input file,
// the scene, the data folder), found before the first frame.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The scenes a run can start in, and the one it starts in when the command
// line names none.
struct GameContent {
    std::function<void(engine::World&)> registerScenes;
    std::string startScene;
    // Makes the main scene start in play (--play).
    std::function<void(engine::World&)> startInPlay;
};

// The game's own scenes.
GameContent gameContent();

// Reads and parses a scripted-input file. The SetupError names the file, and
// the line when the text is at fault.
std::vector<engine::InputAction> loadInputScript(const std::filesystem::path& file);

// SetupError when --dump or --screenshot names a FIFO, a device or a folder
// (through any links): found before the run rather than after it.
void checkOutputFiles(const Options& options);

// Creates the data folder the settings name; SetupError when it cannot.
void ensureDataFolder(const Options& options, const engine::WorldSettings& settings);

// Sets the device kind the command line names, defines the content's scenes
// and loads the one the command line names (or the start scene); SetupError
// when no scene has that name.
void startScenes(engine::World& world, const Options& options, const GameContent& content);

// A scripted "click PATH": clicks the button or toggle at that object path;
// a path that finds nothing is logged and the run goes on.
void clickPath(engine::World& world, const std::string& path);

// A scripted key press of an arrow or Return moves or submits the UI focus
// while the pointer is free, as the window's keyboard does.
void focusKey(engine::World& world, engine::Key key);

// A scripted "move PATH x y z [yaw]": puts the object there at once, turned
// to the yaw (degrees about up) when given. A character capsule, rigid body
// or navigation agent on it goes along without sweeping or steering there.
// A path that finds nothing is logged and the run goes on.
void movePath(engine::World& world, const engine::InputAction& move);

// Seed, date, device language, log level and data folder (the user's data
// folder when the command line names none).
engine::WorldSettings worldSettings(const Options& options);

// A headless run, stepped a frame at a time. Before frame i it plays the
// scripted input due by i × dt, game seconds from the start of the run, then
// runs the frame at the fixed dt. On a phone, scripted touches press the
// on-screen controls while they are on, as fingers would.
class HeadlessRunner {
public:
    // Reads the input file, creates the data folder, makes the world, defines
    // the scenes and loads the start scene. Throws SetupError.
    HeadlessRunner(const Options& options, const engine::WorldSettings& settings, const GameContent& content);

    engine::World& world() { return *m_world; }
    std::uint64_t framesRun() const { return m_framesRun; }

    void step();
    // The frame or time limit is reached, or the game asked to quit.
    bool finished() const;
    void run();

private:
    bool pressTouchControls(const engine::InputAction& touch);
    void pointAtWidgets(const engine::InputAction& touch);
    void feedTouchControls();

    double m_dt;
    std::optional<std::uint64_t> m_frameLimit;
    engine::InputScriptPlayer m_script;
    std::unique_ptr<engine::World> m_world;
    std::uint64_t m_framesRun = 0;
    TouchControls m_touchControls;
    std::optional<int> m_uiFinger; // the finger that works the widgets
    engine::Vec2 m_uiPoint;
};

// A whole run, ending with the dump when one is asked for. Problems go to
// `errors`. Returns the exit status: 0 for a normal end, 1 when the run
// fails, 2 when its setup does.
int runHeadless(const Options& options, const engine::WorldSettings& settings, const GameContent& content,
                std::ostream& errors);
// The game itself, reporting on stderr.
int runHeadless(const Options& options);

} // namespace app
