#pragma once

namespace engine {

// Facade over the current world's screen: its size comes from the device,
// the sleep time-out is kept by the RenderSystem for the window to apply.
struct Screen {
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int width();
    static int height();
    // Seconds without input before the display dims, or one of the constants above.
    static int sleepTimeout();
    static void setSleepTimeout(int timeout);
};

} // namespace engine
