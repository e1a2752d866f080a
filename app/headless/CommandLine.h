#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace app {

// What the command line asks of a run.
struct Options {
    bool headless = false;
    bool help = false;
    // Without either limit the run lasts until the game asks to quit.
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::string scene; // empty: the game's start scene
    // The main scene skips its menu and creator and starts in play.
    bool play = false;
    std::filesystem::path inputFile; // empty: no scripted input
    std::optional<engine::DateTime> date;
    std::filesystem::path dataDir; // empty: the user's data folder
    std::string deviceLanguage;    // empty: from the environment
    engine::DeviceKind device = engine::DeviceKind::Desktop;
    // Empty: 0 in a headless run, so scripted runs repeat; a fresh seed in a window.
    std::optional<std::uint64_t> seed;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    std::filesystem::path dumpFile; // empty: no dump
    // Window runs only: a PNG of the last frame (--frames N), then exit.
    std::filesystem::path screenshotFile;
};

struct CommandLineError {
    std::string message; // names the flag and the value at fault
};

// Reads the arguments after the program name. "--flag value" and
// "--flag=value" are both accepted; a flag given twice is an error.
std::variant<Options, CommandLineError> parseCommandLine(std::span<const std::string> arguments);

// The --help text: every flag with its value and meaning.
std::string usage();

} // namespace app
