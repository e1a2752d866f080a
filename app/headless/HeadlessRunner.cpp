#include "app/headless/HeadlessRunner.h"

#include "app/headless/RunGuard.h"
#include "app/headless/WorldDump.h"
#include "content/Content.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <variant>

namespace app {
namespace {

// Script times written as multiples of dt land on that frame even when the
// product rounds a hair below them.
constexpr double kTimeTolerance = 1e-9;

std::optional<std::uint64_t> frameLimit(const Options& options) {
    if (options.frames) return options.frames;
    if (options.seconds) return static_cast<std::uint64_t>(std::ceil(*options.seconds / options.dt - 1e-6));
    return std::nullopt;
}

} // namespace

GameContent gameContent() { return {content::registerScenes, content::startScene()}; }

void ensureDataFolder(const Options& options, const engine::WorldSettings& settings) {
    if (settings.dataFolder.empty()) return;
    engine::DeviceInfo device;
    device.setDataFolder(settings.dataFolder);
    if (auto status = device.ensureDataFolder(); !status.ok)
        throw SetupError(options.dataDir.empty() ? status.error : "--data-dir: " + status.error);
}

namespace {

std::string sceneNotDefined(const engine::World& world, const std::string& scene, bool named) {
    std::string message =
        named ? "--scene: no scene is named '" + scene + "'" : "the start scene '" + scene + "' is not defined";
    message += " (scenes:";
    for (const std::string& name : world.scenes().definedNames()) message += " " + name;
    return message + ")";
}

} // namespace

void startScenes(engine::World& world, const Options& options, const GameContent& content) {
    content.registerScenes(world);
    const std::string scene = options.scene.empty() ? content.startScene : options.scene;
    if (!world.scenes().isDefined(scene)) throw SetupError(sceneNotDefined(world, scene, !options.scene.empty()));
    world.scenes().load(scene);
    world.scenes().processPending();
}

std::vector<engine::InputAction> loadInputScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SetupError("--input: cannot read " + file.string() + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw SetupError("--input: cannot read " + file.string());
    auto parsed = engine::parseInputScript(text.str());
    if (auto* error = std::get_if<engine::InputScriptError>(&parsed))
        throw SetupError("--input: " + file.string() + ", line " + std::to_string(error->line) + ": " + error->message);
    return std::get<std::vector<engine::InputAction>>(std::move(parsed));
}

engine::WorldSettings worldSettings(const Options& options) {
    engine::WorldSettings settings;
    settings.seed = options.seed;
    settings.date = options.date;
    settings.deviceLanguage = options.deviceLanguage;
    settings.logLevel = options.logLevel;
    settings.dataFolder = options.dataDir.empty() ? engine::DeviceInfo::defaultDataFolder() : options.dataDir;
    return settings;
}

HeadlessRunner::HeadlessRunner(const Options& options, const engine::WorldSettings& settings,
                               const GameContent& content)
    : m_dt(options.dt), m_frameLimit(frameLimit(options)),
      m_script(options.inputFile.empty() ? std::vector<engine::InputAction>() : loadInputScript(options.inputFile)) {
    ensureDataFolder(options, settings);
    m_world = engine::createWorld(settings);
    startScenes(*m_world, options, content);
}

void HeadlessRunner::step() {
    const double now = static_cast<double>(m_framesRun) * m_dt;
    m_script.apply(*m_world, now + kTimeTolerance, [this](const std::string& path) { clickPath(*m_world, path); });
    m_world->frame(static_cast<float>(m_dt));
    ++m_framesRun;
}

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

int runHeadless(const Options& options, const engine::WorldSettings& settings, const GameContent& content,
                std::ostream& errors) {
    return guardRun(
        options, errors, "the run could not start",
        [&] { return std::make_unique<HeadlessRunner>(options, settings, content); }, [](HeadlessRunner&) {});
}

int runHeadless(const Options& options) {
    return runHeadless(options, worldSettings(options), gameContent(), std::cerr);
}

} // namespace app
