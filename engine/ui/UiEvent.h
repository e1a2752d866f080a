#pragma once

#include "engine/core/World.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Names one run-time listener so it can be removed again.
struct ListenerToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const ListenerToken&, const ListenerToken&) = default;
};

// A widget event: the scene's binding plus listeners added at run time.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Wired by the scene, like a call set in an editor: removeAllListeners
    // leaves it, and a copied widget keeps it.
    Listener binding;

    UiEvent() = default;
    // Run-time listeners belong to one widget: a copy starts without them.
    UiEvent(const UiEvent& other) : binding(other.binding) {}
    UiEvent& operator=(const UiEvent& other) {
        binding = other.binding;
        m_listeners.clear();
        return *this;
    }

    ListenerToken addListener(Listener listener) {
        ListenerToken token{++m_lastId};
        m_listeners.emplace_back(token, std::move(listener));
        return token;
    }
    void removeListener(ListenerToken token) {
        std::erase_if(m_listeners, [&](const auto& entry) { return entry.first == token; });
    }
    void removeAllListeners() { m_listeners.clear(); }
    std::size_t listenerCount() const { return m_listeners.size(); }

    // The binding, then the listeners in the order they were added. Each call
    // is guarded: one that throws is logged and the others still run. A
    // listener added or removed during the call takes effect next time.
    // Copies run, so a call that replaces itself finishes intact.
    void invoke(World& world, const Component* owner, const char* what, Args... args) const {
        const Listener bound = binding;
        auto listeners = m_listeners;
        if (bound) call(world, owner, what, bound, args...);
        for (const auto& entry : listeners) call(world, owner, what, entry.second, args...);
    }

private:
    static void call(World& world, const Component* owner, const char* what, const Listener& listener, Args... args) {
        try {
            listener(args...);
        } catch (...) {
            world.reportException(owner, what, std::current_exception());
        }
        world.flushActivations();
    }

    std::vector<std::pair<ListenerToken, Listener>> m_listeners;
    std::uint64_t m_lastId = 0;
};

} // namespace engine
