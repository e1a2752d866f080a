/*
 * Sends messages to the current world's logger, or straight to stderr when there is no world, in
 * which case neither the minimum level nor capture applies. Logger::write resolves the context to
 * a path once and uses it for both the echo and the captured entry. The search methods look only
 * at captured entries, so they find nothing unless capture was on.
 */
#include "engine/core/Log.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cstdio>

namespace engine {
namespace {

// The path is taken as text at the time of writing, so an entry stays readable after its object is
// gone. A component reports the path of the object it sits on.
std::string contextPath(const Object* context) {
    if (!context) return {};
    if (auto* object = dynamic_cast<const SceneObject*>(context)) return object->path();
    if (auto* component = dynamic_cast<const Component*>(context)) return component->object().path();
    return {};
}

void echo(LogLevel level, std::string_view message, const std::string& context) {
    // The precision in %.*s passes the length, because a string_view need not end in a null.
    if (context.empty())
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()), message.data());
    else
        std::fprintf(stderr, "[%s] %.*s (%s)\n", logLevelName(level), static_cast<int>(message.size()), message.data(),
                     context.c_str());
}

void writeCurrent(LogLevel level, std::string_view message, const Object* context) {
    if (World* world = World::currentOrNull())
        world->log().write(level, message, context);
    else
        echo(level, message, contextPath(context));
}

} // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

bool parseLogLevel(std::string_view text, LogLevel& level) {
    for (LogLevel candidate : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        // Comparing with logLevelName keeps reading and printing in step. The match is
        // case-sensitive, and `level` stays untouched on failure.
        if (text == logLevelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

void Logger::write(LogLevel level, std::string_view message, const Object* context) {
    std::string path = contextPath(context);
    // The echo must come before the capture, which moves path away.
    if (m_echo && level >= m_minimum) echo(level, message, path);
    if (m_capture) m_entries.push_back({level, std::string(message), std::move(path)});
}

bool Logger::contains(std::string_view text) const { return count(text) > 0; }

bool Logger::containsExactly(std::string_view message) const {
    for (const auto& entry : m_entries)
        if (entry.message == message) return true;
    return false;
}

// Counts entries, not occurrences: a message holding the text twice adds one.
std::size_t Logger::count(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& entry : m_entries)
        if (entry.message.find(text) != std::string::npos) ++n;
    return n;
}

void Log::debug(std::string_view message, const Object* context) { writeCurrent(LogLevel::Debug, message, context); }
void Log::info(std::string_view message, const Object* context) { writeCurrent(LogLevel::Info, message, context); }
void Log::warning(std::string_view message, const Object* context) {
    writeCurrent(LogLevel::Warning, message, context);
}
void Log::error(std::string_view message, const Object* context) { writeCurrent(LogLevel::Error, message, context); }

} // namespace engine
