#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class World;

namespace detail {

struct RoutineTask {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::coroutine_handle<Routine::promise_type> root;
    std::coroutine_handle<Routine::promise_type> current;
    bool failed = false;
    bool stopRequested = false;
    bool running = false; // on the call stack, perhaps under a routine it started
};

} // namespace detail

// Runs every started routine of a world. A routine is running from start
// until it returns, throws (logged, then ended) or is stopped; stopping ends
// it where it waits and it never resumes. A routine that stops itself ends
// at its next wait.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Routine routine, Component* owner);
    void stop(RoutineHandle handle);
    void stopAll();
    bool isRunning(RoutineHandle handle) const;
    std::size_t runningCount() const { return m_tasks.size(); }

    // Frame phases.
    void resumePhysicsStep();
    void resumeFrame();
    void resumeEndOfFrame();

    void suspend(detail::RoutineTask& task, wait::Awaiter&& awaiter);
    void fail(detail::RoutineTask& task, std::exception_ptr error);

private:
    struct Timed {
        double due;
        std::uint64_t sequence;
        std::uint64_t id;
        std::uint64_t frame;
        bool operator>(const Timed& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };
    struct Stamped {
        std::uint64_t id;
        std::uint64_t stamp;
    };
    struct Conditional {
        std::uint64_t id;
        std::uint64_t frame;
        std::function<bool()> condition;
        std::shared_ptr<AsyncOperation> operation;
    };

    void resume(std::uint64_t id);
    void finish(std::uint64_t id);
    void resumeStamped(std::vector<Stamped>& queue, std::uint64_t now);
    void resumeConditional(std::vector<Conditional>& queue, bool async);

    World& m_world;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_nextSequence = 0;
    std::uint64_t m_physicsSteps = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<detail::RoutineTask>> m_tasks;
    std::vector<Stamped> m_nextFrame;
    std::vector<Stamped> m_physics;
    std::vector<std::uint64_t> m_endOfFrame;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<>> m_timed;
    std::vector<Conditional> m_until;
    std::vector<Conditional> m_async;
};

} // namespace engine
