/*
 * Turns the program's arguments into Options through a single table of flags, which the parser and
 * the help text both read. The parser walks the arguments from left to right, looks each flag up,
 * works out its value and hands it to the entry's apply function, which converts and stores it.
 * The first problem ends the parse with a message. Rules that involve two flags are checked after
 * the walk, so the order of flags doesn't matter. Paths and scene names are stored as given,
 * without looking at the disk or the scenes.
 */
#include "app/headless/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <vector>

namespace app {
namespace {

// Returns an error message, or an empty string when the value was taken.
using Apply = std::function<std::string(Options&, const std::string& value)>;

// The views refer to string literals in the table, so they outlive any parse.
struct Flag {
    std::string_view name;
    std::string_view valueName; // empty: the flag takes no value
    std::string_view help;
    Apply apply;
};

std::string quoted(const std::string& value) { return "'" + value + "'"; }

// Past 2^53 frames, frame times in double arithmetic no longer step by whole frames.
constexpr double kMostFramesForSeconds = 9007199254740992.0;

// Without a format, to_chars writes the fewest digits that read back as the same double. That is
// at most 24 characters, so the buffer can't run out. No terminator is written, hence the end
// pointer bounds the string.
std::string shortest(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The whole text has to be the number. from_chars skips no leading spaces and takes no plus sign,
// and the end check refuses leftovers: "12x" stops at the x and gives nothing. "-1" fails for an
// unsigned type, and a value out of range sets the error.
template <class T>
std::optional<T> readNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    // from_chars reads "inf" and "nan" as doubles. A NaN would pass a test such as value < 0.0,
    // which is false for it, so both are refused here.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<engine::DeviceKind> deviceKind(const std::string& name) {
    if (name == "desktop") return engine::DeviceKind::Desktop;
    if (name == "phone") return engine::DeviceKind::Phone;
    if (name == "tv") return engine::DeviceKind::Tv;
    return std::nullopt;
}

const std::vector<Flag>& flags() {
    // Built on the first call and never changed, so pointers to its entries stay valid. Its order
    // is the order of the help text.
    static const std::vector<Flag> table = {
        {"--headless", "", "run without a window: fixed frame time, scripted input, log to stderr",
         [](Options& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", "N", "stop after N frames",
         [](Options& o, const std::string& v) {
             // Zero is accepted: such a run ends before its first frame.
             o.frames = readNumber<std::uint64_t>(v);
             return o.frames ? std::string() : "--frames: " + quoted(v) + " is not a whole number of frames";
         }},
        {"--seconds", "S", "stop once S seconds of frame time have run",
         [](Options& o, const std::string& v) {
             o.seconds = readNumber<double>(v);
             if (!o.seconds || *o.seconds < 0.0)
                 return "--seconds: " + quoted(v) + " is not a number of seconds, zero or more";
             return std::string();
         }},
        {"--dt", "SECONDS", "the fixed frame time (default 1/60)",
         [](Options& o, const std::string& v) {
             // For example, 1e-50 is above zero as a double but becomes 0.0f, so it is refused.
             std::optional<double> dt = readNumber<double>(v);
             // The world steps in float: a step that rounds to zero would never advance.
             if (!dt || !(static_cast<float>(*dt) > 0.0f))
                 return "--dt: " + quoted(v) + " is not a number of seconds greater than zero";
             // The double is kept rather than the float, because frame limits and script times are
             // worked out from it.
             o.dt = *dt;
             return std::string();
         }},
        {"--scene", "NAME", "the scene to start in (default: the game's start scene)",
         [](Options& o, const std::string& v) {
             // Any name is taken here; startScenes checks it once the scenes are registered.
             o.scene = v;
             return std::string();
         }},
        {"--play", "", "the town starts in play, as if Play had been pressed after the first-play intro",
         [](Options& o, const std::string&) {
             o.play = true;
             return std::string();
         }},
        {"--input", "FILE", "scripted input to play, one timed action a line",
         [](Options& o, const std::string& v) {
             o.inputFile = v;
             return std::string();
         }},
        {"--date", "DATETIME", "the local date and time the run starts at, e.g. 2026-12-31T23:59:00",
         [](Options& o, const std::string& v) {
             o.date = engine::DateTime::parse(v);
             return o.date ? std::string()
                           : "--date: " + quoted(v) + " is not a date and time (expected e.g. 2026-12-31T23:59:00)";
         }},
        {"--data-dir", "DIR",
         "where prefs.json and the save live, created if missing (default: the user's data folder)",
         [](Options& o, const std::string& v) {
             o.dataDir = v;
             return std::string();
         }},
        {"--device-language", "NAME", "the device language, e.g. spanish (default: from the environment)",
         [](Options& o, const std::string& v) {
             o.deviceLanguage = v;
             return std::string();
         }},
        {"--device", "KIND", "the device the run acts as: desktop, phone (touch) or tv (TV mode) (default desktop)",
         [](Options& o, const std::string& v) {
             std::optional<engine::DeviceKind> kind = deviceKind(v);
             if (!kind) return "--device: " + quoted(v) + " is not one of desktop, phone, tv";
             o.device = *kind;
             return std::string();
         }},
        {"--seed", "N", "the random seed (default: 0 headless, a fresh one in a window)",
         [](Options& o, const std::string& v) {
             std::optional<std::uint64_t> seed = readNumber<std::uint64_t>(v);
             if (!seed) return "--seed: " + quoted(v) + " is not a non-negative whole number";
             o.seed = *seed;
             return std::string();
         }},
        {"--log-level", "LEVEL", "the least level written to stderr: debug, info, warning or error (default info)",
         [](Options& o, const std::string& v) {
             // The level is written straight into the options, and the result says whether the
             // name was known.
             return engine::parseLogLevel(v, o.logLevel)
                        ? std::string()
                        : "--log-level: " + quoted(v) + " is not one of debug, info, warning, error";
         }},
        {"--dump", "FILE", "write the objects of the loaded scenes to FILE as JSON at exit",
         [](Options& o, const std::string& v) {
             o.dumpFile = v;
             return std::string();
         }},
        {"--screenshot", "FILE", "window only: write a PNG of frame N (needs --frames N) to FILE and exit",
         [](Options& o, const std::string& v) {
             o.screenshotFile = v;
             return std::string();
         }},
        {"--help", "", "print this help and exit",
         [](Options& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
    };
    return table;
}

const Flag* findFlag(std::string_view name) {
    for (const Flag& flag : flags())
        if (flag.name == name) return &flag;
    return nullptr;
}

} // namespace

// --help doesn't cut the parse short: a mistake elsewhere on the line is still reported instead.
std::variant<Options, CommandLineError> parseCommandLine(std::span<const std::string> arguments) {
    Options options;
    // Holds names from the table, not pieces of the arguments, so "--dt 1" and "--dt=1" count as
    // the same flag.
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t equals = argument.find('=');
        // Without an equals sign, find returns npos and substr takes the whole argument. Only the
        // first sign splits, so "--scene=a=b" has the name "--scene" and the value "a=b".
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const Flag* flag = argument.starts_with("--") ? findFlag(name) : nullptr;
        if (!flag) {
            // A leading dash reads as a mistyped flag, named without its value; a bare word is
            // more likely a stray value and gets the other message.
            if (argument.starts_with("-")) return CommandLineError{"unknown flag " + quoted(std::string(name))};
            return CommandLineError{"unexpected argument " + quoted(argument) + " (values follow their flag)"};
        }
        if (!seen.insert(flag->name).second)
            return CommandLineError{std::string(flag->name) + " is given more than once"};

        std::string value;
        if (flag->valueName.empty()) {
            if (equals != std::string::npos) return CommandLineError{std::string(flag->name) + " takes no value"};
        } else if (equals != std::string::npos) {
            // This form can carry a value that itself begins with "--", which the separate form
            // can't.
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
            // Moving i on keeps the loop from reading the value as an argument of its own. A next
            // argument that begins with "--" is left as a flag, so "--frames --play" reports a
            // missing value, while "--seconds -1" takes "-1" and fails in the range check.
            value = arguments[++i];
        }
        // Catches both a missing value and an empty one such as "--scene=", so apply doesn't see
        // an empty string from a flag that needs a value. Options can therefore use empty to mean
        // not given.
        if (!flag->valueName.empty() && value.empty())
            return CommandLineError{std::string(flag->name) + " needs a value (" + std::string(flag->name) + " " +
                                    std::string(flag->valueName) + ")"};
        if (std::string error = flag->apply(options, value); !error.empty()) return CommandLineError{error};
    }
    if (options.frames && options.seconds) return CommandLineError{"--frames and --seconds cannot be used together"};
    // Needs the final dt, which may follow --seconds on the line. At the default 1/60, 1e15
    // seconds would be 6e16 frames, above about 9e15, and is refused. The bound also keeps the
    // runner's later conversion of this quotient to a 64-bit count in range.
    if (options.seconds && *options.seconds / options.dt > kMostFramesForSeconds)
        return CommandLineError{"--seconds: " + shortest(*options.seconds) + " seconds at --dt " +
                                shortest(options.dt) + " is more than 2^53 frames"};
    if (!options.screenshotFile.empty()) {
        if (options.headless)
            return CommandLineError{"--screenshot needs the window: it cannot be used with --headless"};
        if (!options.frames || *options.frames == 0)
            return CommandLineError{"--screenshot needs --frames N (N at least 1): the frame to take"};
    }
    return options;
}

std::string usage() {
    std::string text = "Usage: veradell [--headless] [flags]\n\nFlags:\n";
    for (const Flag& flag : flags()) {
        std::string left = "  " + std::string(flag.name);
        if (!flag.valueName.empty()) left += " " + std::string(flag.valueName);
        // Help texts line up at column 28: "  --dt SECONDS" is 14 characters and gets 14 spaces. A
        // left part longer than 26 would still keep two spaces before its help.
        left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
        text += left + std::string(flag.help) + "\n";
    }
    text += "\nWithout --frames or --seconds the run lasts until the game quits.\n"
            "Exit status: 0 on a normal end, 1 when the run fails, 2 for a bad command line or a file, folder or scene "
            "it names.\n";
    return text;
}

} // namespace app
