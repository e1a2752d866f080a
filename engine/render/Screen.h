#pragma once

namespace engine {

// A size of the game's picture in pixels; 0 by 0 leaves the window's own.
struct Resolution {
    int width = 0;
    int height = 0;
    bool operator==(const Resolution&) const = default;
};

// Facade over the current world's screen: its size comes from the device,
// the sleep time-out and the asked-for resolution are kept by the
// RenderSystem for the window to apply.
struct Screen {
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int width();
    static int height();
    // Seconds without input before the display dims, or one of the constants above.
    static int sleepTimeout();
    static void setSleepTimeout(int timeout);
    // The size the window is asked to take; a phone's screen keeps its own.
    static Resolution resolution();
    static void setResolution(Resolution size);
};

} // namespace engine
