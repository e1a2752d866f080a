#pragma once

#include "engine/core/AsyncOperation.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class RoutineScheduler;

namespace detail {
struct RoutineTask;
}

// Identifies one started routine; an empty handle (id 0) names none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A timed routine: a coroutine that waits on the engine's clock. Creating one
// runs nothing; Component::startRoutine runs it up to its first wait. A
// Routine object runs once: to run the same steps again, call the function
// that makes it again. Inside a routine, `co_await otherRoutine()` runs the
// other one to its end as part of this one.
class Routine {
public:
    struct FinalAwaiter;

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception();
    };

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
        void await_resume() noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine from another routine.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    std::coroutine_handle<promise_type> release() {
        auto h = m_handle;
        m_handle = {};
        return h;
    }

    std::coroutine_handle<promise_type> m_handle;
};

// What a routine can wait for. Seconds are scaled game seconds: a paused game
// (time scale 0) freezes them. Every wait resumes no earlier than the next
// frame, except endOfFrame (this frame's end) and physicsStep (the next step).
namespace wait {

enum class Kind { NextFrame, Seconds, Until, Done, EndOfFrame, PhysicsStep };

struct Awaiter {
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> self);
    void await_resume() const noexcept {}
};

inline Awaiter make(Kind kind) {
    Awaiter awaiter;
    awaiter.kind = kind;
    return awaiter;
}
inline Awaiter nextFrame() { return make(Kind::NextFrame); }
inline Awaiter seconds(float s) {
    Awaiter awaiter = make(Kind::Seconds);
    awaiter.seconds = s;
    return awaiter;
}
inline Awaiter until(std::function<bool()> condition) {
    Awaiter awaiter = make(Kind::Until);
    awaiter.condition = std::move(condition);
    return awaiter;
}
inline Awaiter done(std::shared_ptr<AsyncOperation> operation) {
    Awaiter awaiter = make(Kind::Done);
    awaiter.operation = std::move(operation);
    return awaiter;
}
inline Awaiter endOfFrame() { return make(Kind::EndOfFrame); }
inline Awaiter physicsStep() { return make(Kind::PhysicsStep); }

} // namespace wait
} // namespace engine
