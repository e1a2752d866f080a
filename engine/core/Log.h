#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* logLevelName(LogLevel level);
// "debug", "info", "warning", "error"; false for anything else.
bool parseLogLevel(std::string_view text, LogLevel& level);

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context; // path of the context object, or empty
};

// A world's log: written to stderr from a minimum level, and, when capture
// is on (tests), kept in memory whatever the level.
class Logger {
public:
    void write(LogLevel level, std::string_view message, const Object* context = nullptr);

    void setMinimumLevel(LogLevel level) { m_minimum = level; }
    LogLevel minimumLevel() const { return m_minimum; }
    void setEcho(bool echo) { m_echo = echo; }
    void setCapture(bool capture) { m_capture = capture; }

    const std::vector<LogEntry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    bool contains(std::string_view text) const;
    bool containsExactly(std::string_view message) const;
    std::size_t count(std::string_view text) const;

private:
    LogLevel m_minimum = LogLevel::Info;
    bool m_echo = true;
    bool m_capture = false;
    std::vector<LogEntry> m_entries;
};

// Facade over the current world's logger (stderr when there is no world).
struct Log {
    static void debug(std::string_view message, const Object* context = nullptr);
    static void info(std::string_view message, const Object* context = nullptr);
    static void warning(std::string_view message, const Object* context = nullptr);
    static void error(std::string_view message, const Object* context = nullptr);
};

} // namespace engine
