/*
 * Runs the game in a window, one step() at a time. The constructor brings up SDL, the window, the
 * GL context, ImGui, the drawing helpers and the world in that order, as each needs the ones
 * before it. A step takes in events and scripted input, advances the world, updates the sound,
 * draws, swaps and then applies what the game asked of the display. Real time feeds the frame
 * statistics, while game time drives the input script and the limit in seconds. runWindow hands
 * the making of the runner and its closing report to guardRun.
 */
#include "app/window/WindowRunner.h"

#include "app/headless/RunGuard.h"
#include "app/headless/WorldDump.h"
#include "app/window/AudioPlayer.h"
#include "app/window/DebugOverlay.h"
#include "app/window/FontSet.h"
#include "app/window/GlFunctions.h"
#include "app/window/SceneRenderer.h"
#include "app/window/Screenshot.h"
#include "app/window/SdlInput.h"
#include "app/window/UiPainter.h"
#include "app/window/UiTextures.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "game/interaction/UsePrompt.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <malloc.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace app {
namespace {

// Only the opening size: the user can drag the window, and the game can ask for another resolution
// later.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
// Script times written as multiples of dt land on that frame even when the
// sum rounds a hair below them.
constexpr double kTimeTolerance = 1e-9;

// SDL keeps just its latest error message, so call this straight after the call that failed.
std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// Without a display SDL falls back to an offscreen window, which nobody
// could see or close: only a screenshot run has a use for one.
SDL_Window* openWindow(bool offscreenWanted) {
    // The driver is known only once SDL's video part has started, which is why SdlLibrary comes
    // before the window among the members. A null driver passes the check.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!offscreenWanted && driver && std::string(driver) == "offscreen")
        throw std::runtime_error("there is no display to open a window on (run with --headless, or under xvfb-run)");
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("Veradell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                          kWindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) throw std::runtime_error(sdlError("cannot open a window"));
    return window;
}

// A software OpenGL driver frees and allocates tens of megabytes a frame;
// were the freed memory handed back to the system each time, every page
// would fault in again on the next frame.
void keepFreedMemory() {
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

// Creating the context also makes it current on this thread, and the GL calls of the constructor
// rely on that. The allocator is set up first, before the driver starts to allocate.
void* createContext(SDL_Window* window) {
    keepFreedMemory();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) throw std::runtime_error(sdlError("cannot get an OpenGL 3.3 core context"));
    return context;
}

std::string glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // glGetString returns null on an error, and a std::string must not be built from a null
    // pointer.
    return text ? reinterpret_cast<const char*>(text) : "?";
}

// The options, once the data folder they name exists: checked before any
// window opens.
const Options& withDataFolder(const Options& options, const engine::WorldSettings& settings) {
    // Called from the initialiser of m_options, the first member, so a failure here comes before
    // SDL has started.
    ensureDataFolder(options, settings);
    return options;
}

} // namespace

WindowRunner::SdlLibrary::SdlLibrary() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(sdlError("cannot start SDL (is there a display? try --headless)"));
}

// Members are destroyed in reverse order, so the context and the window are gone by the time SDL
// quits.
WindowRunner::SdlLibrary::~SdlLibrary() { SDL_Quit(); }

WindowRunner::ImGuiSession::ImGuiSession(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of ImGui's is worth keeping between runs
    // Without this flag the SDL backend sets the cursor on each new frame and would undo the
    // visibility that applyDeviceSettings chose.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// The backends keep their data in the ImGui context, so they have to shut down before it is
// destroyed.
WindowRunner::ImGuiSession::~ImGuiSession() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// The initialisers run in the order the header declares the members: options, script, SDL, window,
// context. A bad data folder or input script therefore fails before a window appears. The rest is
// made in the body, where a GL context is current. Moving a member in the header changes both the
// setup and the teardown order.
WindowRunner::WindowRunner(const Options& options, const engine::WorldSettings& settings, const GameContent& content)
    : m_options(withDataFolder(options, settings)),
      m_script(options.inputFile.empty() ? std::vector<engine::InputAction>() : loadInputScript(options.inputFile)),
      m_window(openWindow(!options.screenshotFile.empty()), SDL_DestroyWindow),
      m_glContext(createContext(m_window.get()), SDL_GL_DeleteContext) {
    m_imgui = std::make_unique<ImGuiSession>(m_window.get(), m_glContext.get());
    m_fonts = std::make_unique<FontSet>();
    // The summary is kept until the world, and with it the log, exists.
    const std::string fonts = m_fonts->load(*ImGui::GetIO().Fonts);
    m_scene = std::make_unique<SceneRenderer>();
    m_textures = std::make_unique<UiTextures>();
    m_painter = std::make_unique<UiPainter>(*m_fonts, *m_textures);
    m_overlay = std::make_unique<DebugOverlay>();

    m_world = engine::createWorld(settings);
    engine::World& world = *m_world;
    SDL_GL_GetDrawableSize(m_window.get(), &m_width, &m_height);
    // Set before startScenes, so that code run while the first scene loads already sees the real
    // size.
    world.service<engine::DeviceInfo>().setScreenSize(m_width, m_height);
    world.service<engine::DeviceInfo>().setUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
    const char* driver = SDL_GetCurrentVideoDriver();
    world.log().write(engine::LogLevel::Info, "Window: " + std::to_string(m_width) + "x" + std::to_string(m_height) +
                                                  " (" + (driver ? driver : "?") + "), OpenGL " + glString(GL_VERSION) +
                                                  " on " + glString(GL_RENDERER));
    world.log().write(engine::LogLevel::Info, fonts);
    m_audio = std::make_unique<AudioPlayer>(world.log());
    m_input = std::make_unique<SdlInput>(world, m_controls);

    startScenes(world, options, content);
    // Taken last, so that loading does not count towards the first frame's elapsed time.
    m_lastCounter = SDL_GetPerformanceCounter();
}

// Defined here rather than in the header because the unique_ptr members need the complete types,
// which the header only declares by name.
WindowRunner::~WindowRunner() = default;

void WindowRunner::run() {
    while (step()) {
    }
}

// The elapsed time runs from the start of one step to the start of the next, so it includes the
// swap and any wait. The first step has no earlier frame to measure from: it records nothing and
// runs on the fixed dt. The same counter reading later tells how much of the frame's time is
// spent.
bool WindowRunner::step() {
    const std::uint64_t counter = SDL_GetPerformanceCounter();
    const double elapsed =
        static_cast<double>(counter - m_lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_lastCounter = counter;
    if (m_framesRun > 0) {
        m_overlay->recordFrame(elapsed);
        m_realSeconds += elapsed;
    }
    // Closing the window ends the run before another world frame starts.
    if (!pollEvents()) return false;

    engine::World& world = *m_world;
    int windowWidth = 0;
    int windowHeight = 0;
    // SDL gives pointer positions in window units, while GL draws in drawable pixels. Both sizes
    // are read anew each step because the window may have been resized.
    SDL_GetWindowSize(m_window.get(), &windowWidth, &windowHeight);
    m_input->setWindowSize({static_cast<float>(windowWidth), static_cast<float>(windowHeight)});
    SDL_GL_GetDrawableSize(m_window.get(), &m_width, &m_height);
    world.service<engine::DeviceInfo>().setScreenSize(m_width, m_height);

    engine::InputScriptHandlers handlers;
    handlers.click = [&world](const std::string& path) { clickPath(world, path); };
    handlers.move = [&world](const engine::InputAction& move) { movePath(world, move); };
    handlers.keyDown = [&world](engine::Key key) { focusKey(world, key); };
    // The time passed is that of the frame about to run, so an action at 0 comes before the first
    // frame. Ten steps of 0.1 add up to 0.9999999999999999, and the tolerance still lets an action
    // written for 1.0 come due there.
    m_script.apply(world, m_gameSeconds + kTimeTolerance, handlers);
    m_input->beforeFrame();
    const bool fixedStep = !m_options.screenshotFile.empty() || m_framesRun == 0;
    const double dt = fixedStep ? m_options.dt : elapsed;
    // Counted before the world runs, so frames are numbered from 1 and the drawing and screenshot
    // below see the current number.
    ++m_framesRun;
    world.frame(static_cast<float>(dt));
    m_gameSeconds += dt;
    // Read through the engine, so that a scripted F3 shows it too.
    if (world.system<engine::InputSystem>().getKeyDown(engine::Key::F3)) m_overlay->toggle();
    m_audio->update(world.system<engine::AudioSystem>());

    draw();
    // Read before the swap, since the back buffer's contents are undefined after it. The picture
    // is of the last frame, as finished() ends the run at the same count.
    if (!m_options.screenshotFile.empty() && m_options.frames && m_framesRun == *m_options.frames) {
        writeScreenshot(m_options.screenshotFile, m_width, m_height);
        world.log().write(engine::LogLevel::Info, "Screenshot of frame " + std::to_string(m_framesRun) + ": " +
                                                      m_options.screenshotFile.string());
    }
    SDL_GL_SwapWindow(m_window.get());
    applyDeviceSettings();

    // Sleeps off what remains of the frame: at a rate of 60 a frame has 16.67 ms, so with 5 ms
    // spent the wait is 11.67 and SDL_Delay gets 11, the fraction being cut off. A rate of zero or
    // less means no cap, and screenshot runs skip it.
    if (const int rate = world.time().targetFrameRate; rate > 0 && m_options.screenshotFile.empty()) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - counter) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        const double wait = 1.0 / rate - spent;
        if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    return !finished();
}

// Empties the whole queue even after a quit event, so the input handler still sees the events
// behind it. A touch is remembered for the rest of the run.
bool WindowRunner::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) m_closed = true;
        if (event.type == SDL_FINGERDOWN) m_touchSeen = true;
        m_input->handle(event);
    }
    return !m_closed;
}

// The layers rest on order: first the scene, then the game's UI on ImGui's background list, then
// touch controls and overlay on the foreground list. The overlay is added last and so covers the
// controls. Nothing of ImGui's reaches the screen until its draw data is rendered at the end.
void WindowRunner::draw() {
    engine::World& world = *m_world;
    m_scene->draw(world.system<engine::RenderSystem>(), m_width, m_height);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const engine::Vec2 screen(static_cast<float>(m_width), static_cast<float>(m_height));
    m_painter->paint(world.system<engine::UiSystem>(), *ImGui::GetBackgroundDrawList(), screen);
    const auto& controllers = world.system<engine::ControllerSystem>();
    // On a desktop without a touch screen the on-screen controls would only
    // hide the game: they appear once a touch device exists or a finger lands,
    // always on a phone and never on a TV.
    const engine::DeviceInfo& device = world.service<engine::DeviceInfo>();
    const bool touchPossible =
        device.supportsTouch() || (!device.isTvMode() && (m_touchSeen || SDL_GetNumTouchDevices() > 0));
    if (touchPossible && controllers.enabled() && controllers.touchControlsEnabled()) {
        const auto* prompt = world.findComponent<veradell::game::UsePrompt>();
        // Set on each frame the controls are shown, so the text of a prompt that has gone does not
        // linger on the button.
        m_controls.setLabel(engine::ControlId::Action2, prompt ? prompt->text() : std::string());
        m_painter->paintTouchControls(m_controls, *ImGui::GetForegroundDrawList());
    }
    m_overlay->paint(*ImGui::GetForegroundDrawList(), *m_fonts, world, m_scene->drawCalls(), screen.x);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Comes after the draw data is rendered, because that data refers to textures by name and a
    // freed one must not be among them. At 60 frames a second this is every ten seconds.
    if (m_framesRun % 600 == 0) m_textures->sweep();
}

// What the game asks of the display: vertical sync, the cursor and whether
// it is locked for mouse look, whether the screen may dim.
void WindowRunner::applyDeviceSettings() {
    // Each setting is compared with the last one applied and passed to SDL only when it differs.
    // The optionals start empty, so the first call applies the swap interval, cursor and sleep
    // settings whatever their values.
    engine::World& world = *m_world;
    auto& render = world.system<engine::RenderSystem>();
    // Screenshot runs go as fast as they can.
    const int interval = m_options.screenshotFile.empty() && render.quality().vSyncCount > 0 ? 1 : 0;
    if (m_swapInterval != interval) {
        SDL_GL_SetSwapInterval(interval);
        m_swapInterval = interval;
    }
    engine::DeviceInfo& device = world.service<engine::DeviceInfo>();
    const bool locked = device.cursorLocked();
    if (m_cursorLocked != locked) {
        // Relative mode hides the cursor and reports movement without end, where a free cursor
        // would stop at the screen's edge.
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
        m_cursorLocked = locked;
    }
    const bool cursor = device.cursorVisible();
    if (m_cursorVisible != cursor) {
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
        m_cursorVisible = cursor;
    }
    const int sleep = render.sleepTimeout();
    if (m_sleepTimeout != sleep) {
        if (sleep == engine::Screen::kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
        m_sleepTimeout = sleep;
    }
    // Screenshot runs keep the size their pictures are compared at.
    const engine::Resolution resolution = render.requestedResolution();
    // Compared with the last request, not with the window's actual size, so a window the user has
    // dragged is not snapped back. A request without a positive width and height is remembered but
    // resizes nothing.
    if (m_resolution != resolution && m_options.screenshotFile.empty()) {
        if (resolution.width > 0 && resolution.height > 0) {
            SDL_SetWindowSize(m_window.get(), resolution.width, resolution.height);
            world.log().write(engine::LogLevel::Info, "Window: resized to " + std::to_string(resolution.width) + "x" +
                                                          std::to_string(resolution.height));
        }
        m_resolution = resolution;
    }
}

// Closing or quitting comes first, then the frame limit, and the limit in seconds counts only when
// no frame limit is given. With neither, the run goes on until it is closed.
bool WindowRunner::finished() const {
    if (m_closed || m_world->service<engine::DeviceInfo>().quitRequested()) return true;
    if (m_options.frames) return m_framesRun >= *m_options.frames;
    if (m_options.seconds) return m_gameSeconds + kTimeTolerance >= *m_options.seconds;
    return false;
}

int runWindow(const Options& options, const engine::WorldSettings& settings, const GameContent& content,
              std::ostream& errors) {
    // The runner is built inside the callback, so what its constructor throws arises within
    // guardRun. The last callback writes the closing statistics while the world and its log are
    // still alive.
    return guardRun(
        options, errors, "the window could not open",
        [&] { return std::make_unique<WindowRunner>(options, settings, content); },
        [](WindowRunner& runner) {
            char average[32];
            // Formatted by hand because std::to_string would print six decimals.
            std::snprintf(average, sizeof average, "%.2f", runner.averageFrameMs());
            runner.world().log().write(engine::LogLevel::Info, "Window: " + std::to_string(runner.framesRun()) +
                                                                   " frames, " + average + " ms a frame on average");
        });
}

int runWindow(const Options& options) { return runWindow(options, worldSettings(options), gameContent(), std::cerr); }

} // namespace app
