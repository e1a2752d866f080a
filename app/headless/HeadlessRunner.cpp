/*
 * Runs the game without a window, at a fixed frame time and with input from a script. Setup reads
 * the script and creates the data folder before the world exists, then sets the device kind,
 * registers the scenes and loads the first one. Each step applies the script actions that are due,
 * feeds the on-screen controls and then runs one frame, so input counts in the frame it is due.
 * Setup problems are thrown as SetupError, which guardRun turns into an exit status, whereas a
 * scripted path that finds no object is logged and the run goes on.
 */
#include "app/headless/HeadlessRunner.h"

#include "app/headless/RunGuard.h"
#include "app/headless/WorldDump.h"
#include "content/Content.h"
#include "engine/input/Controllers.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/FileAccess.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <random>
#include <utility>
#include <variant>

namespace app {
namespace {

// Script times written as multiples of dt land on that frame even when the
// product rounds a hair below them.
constexpr double kTimeTolerance = 1e-9;

// Seconds round up to whole frames: at 1/60, 1.01 seconds is 60.6 frames and gives 61. Taking off
// 1e-6 first keeps a quotient that lands a hair above a whole number from adding a frame, so 1
// second stays at 60. Zero seconds rounds up from -0.000001 to zero.
std::optional<std::uint64_t> frameLimit(const Options& options) {
    if (options.frames) return options.frames;
    if (options.seconds) return static_cast<std::uint64_t>(std::ceil(*options.seconds / options.dt - 1e-6));
    return std::nullopt;
}

} // namespace

GameContent gameContent() { return {content::registerScenes, content::startScene(), content::startInPlay}; }

void ensureDataFolder(const Options& options, const engine::WorldSettings& settings) {
    if (settings.dataFolder.empty()) return;
    // A local object does this job because the runner calls here before its world, and the world's
    // own DeviceInfo service, exist.
    engine::DeviceInfo device;
    device.setDataFolder(settings.dataFolder);
    // The flag is named only when the user chose the folder; a failure of the default one isn't
    // blamed on --data-dir.
    if (auto status = device.ensureDataFolder(); !status.ok)
        throw SetupError(options.dataDir.empty() ? status.error : "--data-dir: " + status.error);
}

namespace {

// `named` tells whether the scene came from the command line or from the content. The defined
// names are listed so that a mistyped one can be corrected from the message.
std::string sceneNotDefined(const engine::World& world, const std::string& scene, bool named) {
    std::string message =
        named ? "--scene: no scene is named '" + scene + "'" : "the start scene '" + scene + "' is not defined";
    message += " (scenes:";
    for (const std::string& name : world.scenes().definedNames()) message += " " + name;
    return message + ")";
}

} // namespace

void startScenes(engine::World& world, const Options& options, const GameContent& content) {
    // Set before the scenes are registered and loaded, so code that runs then already sees the
    // right kind of device.
    world.service<engine::DeviceInfo>().setKind(options.device);
    content.registerScenes(world);
    // The hook is optional: calling an empty std::function would throw.
    if (options.play && content.startInPlay) content.startInPlay(world);
    const std::string scene = options.scene.empty() ? content.startScene : options.scene;
    // Has to follow registration, since no content scene is defined before it.
    if (!world.scenes().isDefined(scene)) throw SetupError(sceneNotDefined(world, scene, !options.scene.empty()));
    world.scenes().load(scene);
    // Carries out the pending load now, so that the objects are there when the first step's script
    // looks them up.
    world.scenes().processPending();
}

std::vector<engine::InputAction> loadInputScript(const std::filesystem::path& file) {
    engine::FileReadResult read = engine::readRegularFile(file);
    if (!read.ok()) throw SetupError("--input: cannot read " + file.string() + ": " + read.error);
    auto parsed = engine::parseInputScript(read.bytes);
    if (auto* error = std::get_if<engine::InputScriptError>(&parsed))
        throw SetupError("--input: " + file.string() + ", line " + std::to_string(error->line) + ": " + error->message);
    // The error case has thrown above, so the variant holds the actions and they can be moved out.
    return std::get<std::vector<engine::InputAction>>(std::move(parsed));
}

void checkOutputFiles(const Options& options) {
    const std::pair<const char*, const std::filesystem::path*> outputs[] = {{"--dump", &options.dumpFile},
                                                                            {"--screenshot", &options.screenshotFile}};
    for (const auto& [flag, file] : outputs) {
        // An empty path means that the output wasn't asked for.
        if (file->empty()) continue;
        if (std::string problem = engine::outputFileProblem(*file); !problem.empty())
            throw SetupError(std::string(flag) + ": cannot write " + file->string() + ": " + problem);
    }
}

engine::WorldSettings worldSettings(const Options& options) {
    engine::WorldSettings settings;
    // An explicit seed wins, even 0. The argument of value_or is evaluated either way, so a
    // windowed run draws from the random device even when its result isn't used.
    settings.seed = options.seed.value_or(options.headless ? 0 : std::random_device{}());
    settings.date = options.date;
    settings.deviceLanguage = options.deviceLanguage;
    settings.logLevel = options.logLevel;
    settings.dataFolder = options.dataDir.empty() ? engine::DeviceInfo::defaultDataFolder() : options.dataDir;
    return settings;
}

// Members are initialised in the order the class declares them, so the script is read before the
// body runs: a bad script fails before any folder or world is made.
HeadlessRunner::HeadlessRunner(const Options& options, const engine::WorldSettings& settings,
                               const GameContent& content)
    : m_dt(options.dt), m_frameLimit(frameLimit(options)),
      m_script(options.inputFile.empty() ? std::vector<engine::InputAction>() : loadInputScript(options.inputFile)) {
    ensureDataFolder(options, settings);
    m_world = engine::createWorld(settings);
    startScenes(*m_world, options, content);
}

void HeadlessRunner::step() {
    // Multiplied from the frame count rather than summed up, so rounding errors don't build up
    // over a long run.
    const double now = static_cast<double>(m_framesRun) * m_dt;
    const engine::DeviceInfo& device = m_world->service<engine::DeviceInfo>();
    // Laid out before the script runs, so that touches are tested against controls placed for the
    // current screen size.
    m_touchControls.layout({static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())});
    engine::InputScriptHandlers handlers;
    // A touch goes to the on-screen controls first and reaches the widgets only when no control
    // took it.
    handlers.touch = [this](const engine::InputAction& touch) {
        if (pressTouchControls(touch)) return true;
        pointAtWidgets(touch);
        return false;
    };
    handlers.click = [this](const std::string& path) { clickPath(*m_world, path); };
    handlers.move = [this](const engine::InputAction& move) { movePath(*m_world, move); };
    handlers.dump = [this](const std::string& file) { writeDump(*m_world, file); };
    handlers.keyDown = [this](engine::Key key) { focusKey(*m_world, key); };
    m_script.apply(*m_world, now + kTimeTolerance, handlers);
    // Comes after the script, to include this step's touches, and before the frame that is to read
    // them.
    feedTouchControls();
    m_world->frame(static_cast<float>(m_dt));
    // Counted only once the frame has returned: if it throws, framesRun() + 1 is the number of the
    // failing frame, which guardRun reports.
    ++m_framesRun;
}

// Script points have the input system's origin at the bottom left; the
// controls measure from the top left.
bool HeadlessRunner::pressTouchControls(const engine::InputAction& touch) {
    if (!m_world->service<engine::DeviceInfo>().supportsTouch()) return false;
    const engine::ControllerSystem& controllers = m_world->system<engine::ControllerSystem>();
    const bool on = controllers.enabled() && controllers.touchControlsEnabled();
    // With a screen 720 high, a script y of 100 becomes 620 from the top.
    const engine::Vec2 point(
        touch.position.x, static_cast<float>(m_world->service<engine::DeviceInfo>().screenHeight()) - touch.position.y);
    // Only a new press depends on the controls being on. Moves and lifts are passed on regardless,
    // so a finger already down can still be followed and let go.
    switch (touch.kind) {
    case engine::InputActionKind::TouchDown: return on && m_touchControls.pointerDown(touch.fingerId, point);
    case engine::InputActionKind::TouchMove: return m_touchControls.pointerMove(touch.fingerId, point);
    case engine::InputActionKind::TouchUp: return m_touchControls.pointerUp(touch.fingerId);
    default: return false;
    }
}

// As in the window, the first finger down works the widgets too.
void HeadlessRunner::pointAtWidgets(const engine::InputAction& touch) {
    engine::UiSystem& ui = m_world->system<engine::UiSystem>();
    const engine::Vec2 point(
        touch.position.x, static_cast<float>(m_world->service<engine::DeviceInfo>().screenHeight()) - touch.position.y);
    switch (touch.kind) {
    case engine::InputActionKind::TouchDown:
        // While one finger works the widgets, further ones are ignored until it lifts.
        if (m_uiFinger) return;
        m_uiFinger = touch.fingerId;
        m_uiPoint = point;
        ui.pointerDown(point);
        break;
    case engine::InputActionKind::TouchMove:
        // An empty optional equals no finger id, so a move without a press that reached the
        // widgets is ignored too.
        if (m_uiFinger != touch.fingerId) return;
        m_uiPoint = point;
        ui.pointerDrag(point);
        break;
    case engine::InputActionKind::TouchUp:
        // A scripted lift has no point: the finger leaves where it last was.
        if (m_uiFinger != touch.fingerId) return;
        m_uiFinger.reset();
        ui.pointerUp(m_uiPoint);
        break;
    default: break;
    }
}

void HeadlessRunner::feedTouchControls() {
    if (!m_world->service<engine::DeviceInfo>().supportsTouch()) return;
    engine::ControllerSystem& controllers = m_world->system<engine::ControllerSystem>();
    // Controls that are switched off while held are let go, and the feed below still runs to pass
    // that on.
    if (!controllers.enabled() || !controllers.touchControlsEnabled()) m_touchControls.releaseAll();
    // One past the current tick, because the frame this input is meant for has yet to run.
    m_touchControls.feed(controllers.touchDevice(), controllers.tick() + 1, 0.0f);
}

// Tested before each step, so a limit of 0 runs no frame. Without a limit, only a quit request
// ends the run.
bool HeadlessRunner::finished() const {
    if (m_world->service<engine::DeviceInfo>().quitRequested()) return true;
    return m_frameLimit && m_framesRun >= *m_frameLimit;
}

void HeadlessRunner::run() {
    while (!finished()) step();
}

void clickPath(engine::World& world, const std::string& path) {
    engine::SceneObject* target = world.findPath(path);
    if (!target) {
        world.log().write(engine::LogLevel::Error, "Scripted click: no object at " + path);
        return;
    }
    world.system<engine::UiSystem>().click(*target);
}

void focusKey(engine::World& world, engine::Key key) {
    // With the cursor locked, the arrows and Return leave the UI focus alone.
    if (world.service<engine::DeviceInfo>().cursorLocked()) return;
    engine::UiFocus& focus = world.system<engine::UiSystem>().focus();
    switch (key) {
    case engine::Key::Up: focus.moveFocus({0.0f, 1.0f}); break;
    case engine::Key::Down: focus.moveFocus({0.0f, -1.0f}); break;
    case engine::Key::Left: focus.moveFocus({-1.0f, 0.0f}); break;
    case engine::Key::Right: focus.moveFocus({1.0f, 0.0f}); break;
    case engine::Key::Return: focus.submit(); break;
    default: break;
    }
}

void movePath(engine::World& world, const engine::InputAction& move) {
    engine::SceneObject* target = world.findPath(move.name);
    if (!target) {
        world.log().write(engine::LogLevel::Error, "Scripted move: no object at " + move.name);
        return;
    }
    // Turned first, because the rigid body below copies its rotation from the transform. Without a
    // yaw the object keeps the rotation it has.
    if (move.yaw) target->transform().setRotation(engine::Quat::angleAxis(*move.yaw, engine::Vec3::up()));
    if (auto* body = target->getComponent<engine::RigidBody>(); body && body->isActiveAndEnabled()) {
        body->setPosition(move.place);
        body->setRotation(target->transform().rotation());
        // Otherwise the body would carry its old motion on from the new place.
        body->setVelocity(engine::Vec3::zero());
        body->setAngularVelocity(engine::Vec3::zero());
    }
    // A capsule is moved through its own teleport, which here takes the place of setting the
    // transform.
    if (auto* capsule = target->getComponent<engine::CharacterCapsule>())
        capsule->teleport(move.place);
    else
        target->transform().setPosition(move.place);
    if (auto* agent = target->getComponent<engine::NavAgent>(); agent && agent->isActiveAndEnabled())
        agent->warp(move.place);
}

int runHeadless(const Options& options, const engine::WorldSettings& settings, const GameContent& content,
                std::ostream& errors) {
    // The runner is made inside the callback so that guardRun can catch what its constructor
    // throws: SetupError gives status 2, another standard exception 1. Nothing extra is reported,
    // so the second callback is empty.
    return guardRun(
        options, errors, "the run could not start",
        [&] { return std::make_unique<HeadlessRunner>(options, settings, content); }, [](HeadlessRunner&) {});
}

int runHeadless(const Options& options) {
    return runHeadless(options, worldSettings(options), gameContent(), std::cerr);
}

} // namespace app
