#pragma once

#include "engine/core/DateTime.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Facade over the current world's resources under assets/ and the build's
// generated assets.
struct Resources {
    static std::optional<std::string> loadText(std::string_view path);
    static std::optional<std::filesystem::path> findFile(std::string_view relative);
};

// Facade over the current world's device: language, screen, data folder,
// local time, browser, quit.
struct Device {
    static std::string language();
    static int screenWidth();
    static int screenHeight();
    static bool supportsVibration();
    static bool isTvMode();
    static bool supportsTouch();
    static std::filesystem::path dataFolder();
    static std::string appVersion();
    static DateTime now();
    static bool openUrl(const std::string& url);
    static void quit();
    static bool cursorVisible();
    static void setCursorVisible(bool visible);
    static bool cursorLocked();
    static void setCursorLocked(bool locked);
    static void reclaimMemory();
};

} // namespace engine
