#pragma once

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"
#include "app/window/TouchControls.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>

struct SDL_Window;

namespace engine {
class World;
}

namespace app {

class AudioPlayer;
class DebugOverlay;
class FontSet;
class SceneRenderer;
class SdlInput;
class UiPainter;
class UiTextures;

// The game in a window: SDL2 for the window and input, OpenGL 3.3 for the
// scene, Dear ImGui for the UI canvases, OpenAL for sound. Frames run at
// the real time they take (the world caps a long one), except when a
// screenshot is asked for: then they run at the fixed --dt so that frame N
// always shows the same picture. F3 shows the overlay; the window's close
// button or the game's quit ends the run.
class WindowRunner {
public:
    // Opens the window and the sound, makes the world and loads the start
    // scene. Throws SetupError for what the command line names, and
    // std::runtime_error when no window or no OpenGL 3.3 can be had.
    WindowRunner(const Options& options, const engine::WorldSettings& settings, const GameContent& content);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    engine::World& world() { return *m_world; }
    std::uint64_t framesRun() const { return m_framesRun; }
    double averageFrameMs() const {
        return m_framesRun ? m_realSeconds * 1000.0 / static_cast<double>(m_framesRun) : 0.0;
    }

    // One frame: the window's events, the world's frame, the sound, the
    // picture. False once the run is over.
    bool step();
    void run();

private:
    struct SdlLibrary {
        SdlLibrary();
        ~SdlLibrary();
    };
    struct ImGuiSession {
        ImGuiSession(SDL_Window* window, void* glContext);
        ~ImGuiSession();
    };
    using WindowHandle = std::unique_ptr<SDL_Window, void (*)(SDL_Window*)>;
    using GlContextHandle = std::unique_ptr<void, void (*)(void*)>;

    bool pollEvents();
    void draw();
    void applyDeviceSettings();
    bool finished() const;

    Options m_options;
    engine::InputScriptPlayer m_script;
    SdlLibrary m_sdl;
    WindowHandle m_window;
    GlContextHandle m_glContext;
    std::unique_ptr<ImGuiSession> m_imgui;
    std::unique_ptr<FontSet> m_fonts;
    std::unique_ptr<SceneRenderer> m_scene;
    std::unique_ptr<UiTextures> m_textures;
    std::unique_ptr<UiPainter> m_painter;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<AudioPlayer> m_audio;
    TouchControls m_controls;
    std::unique_ptr<SdlInput> m_input;
    std::unique_ptr<DebugOverlay> m_overlay;

    int m_width = 0; // drawable pixels
    int m_height = 0;
    std::uint64_t m_framesRun = 0;
    double m_gameSeconds = 0.0;
    double m_realSeconds = 0.0;
    std::uint64_t m_lastCounter = 0;
    bool m_closed = false;
    bool m_touchSeen = false;
    std::optional<int> m_swapInterval;
    std::optional<bool> m_cursorVisible;
    std::optional<bool> m_cursorLocked;
    std::optional<int> m_sleepTimeout;
    engine::Resolution m_resolution;
};

// A whole window run, ending with the dump when one is asked for. Problems
// go to `errors`. Exit status as for a headless run: 0 for a normal end, 1
// when the run fails, 2 when its setup does.
int runWindow(const Options& options, const engine::WorldSettings& settings, const GameContent& content,
              std::ostream& errors);
// The game itself, reporting on stderr.
int runWindow(const Options& options);

} // namespace app
