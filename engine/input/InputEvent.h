#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

// A list of handlers. Handlers may subscribe or unsubscribe (themselves or
// others) while the event is raised; one added during a raise waits for the
// next raise. What a handler throws goes to `report` and the rest still run.
template <class... Args>
class InputEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Report = std::function<void(std::exception_ptr)>;

    EventToken subscribe(Handler handler) {
        m_handlers.push_back({++m_lastToken, std::move(handler)});
        return m_lastToken;
    }
    void unsubscribe(EventToken token) {
        std::erase_if(m_handlers, [&](const Entry& entry) { return entry.token == token; });
    }
    bool empty() const { return m_handlers.empty(); }

    void raise(const Report& report, Args... args) {
        for (const Entry& entry : snapshot())
            if (isSubscribed(entry.token)) call(entry.handler, report, args...);
    }

    // Calls every handler once and drops it.
    void raiseOnce(const Report& report, Args... args) {
        for (const Entry& entry : snapshot()) {
            if (!isSubscribed(entry.token)) continue;
            unsubscribe(entry.token);
            call(entry.handler, report, args...);
        }
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };

    std::vector<Entry> snapshot() const { return m_handlers; }
    bool isSubscribed(EventToken token) const {
        return std::any_of(m_handlers.begin(), m_handlers.end(), [&](const Entry& e) { return e.token == token; });
    }
    static void call(const Handler& handler, const Report& report, Args&... args) {
        try {
            handler(args...);
        } catch (...) {
            report(std::current_exception());
        }
    }

    std::vector<Entry> m_handlers;
    EventToken m_lastToken = 0;
};

} // namespace engine
