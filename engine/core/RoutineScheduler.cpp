/*
 * Drives coroutines from one wait to the next. start gives a routine a task and runs it at once;
 * awaiting a wait object files the task in the queue for that kind of wait, and the frame phases
 * later take ids from the queues and resume them. The queues hold ids, not pointers, so an entry
 * left by a stopped routine finds no task and does nothing. In a nested chain, current is the
 * innermost coroutine, the one to resume, while root is the one whose destruction ends the chain.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// A Routine owns its coroutine frame: the old frame is destroyed first, and the source is emptied
// so that two destructors never free the same frame.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

// Awaiting one routine from another makes the child part of the parent's task. Returning the
// child's handle transfers control straight into it, and the parent stays suspended until the
// child's final suspend.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    auto& child = m_handle.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->current = m_handle;
    return m_handle;
}

Routine::FinalAwaiter Routine::promise_type::final_suspend() noexcept { return {}; }

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> self) noexcept {
    auto& promise = self.promise();
    // After a failure the parent must not continue, so control goes back to resume, which sees the
    // failed flag and destroys the whole chain. A root has no continuation and returns the same
    // way.
    if (promise.continuation && promise.task && !promise.task->failed) {
        promise.task->current = std::coroutine_handle<promise_type>::from_address(promise.continuation.address());
        return promise.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // The exception is reported and goes no further; an awaiting parent cannot catch it.
    if (task) task->scheduler->fail(*task, std::current_exception());
}

void wait::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> self) {
    detail::RoutineTask* task = self.promise().task;
    task->current = self;
    task->scheduler->suspend(*task, std::move(*this));
}

RoutineScheduler::RoutineScheduler(World& world) : m_world(world) {}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

// Runs the routine up to its first wait before returning. One that ends on the way yields an empty
// handle.
RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = m_nextId++;
    task->scheduler = this;
    task->owner = owner;
    task->root = routine.release();
    task->current = task->root;
    task->root.promise().task = task.get();
    std::uint64_t id = task->id;
    m_tasks.emplace(id, std::move(task));
    resume(id);
    // resume may already have erased the task, so only the copied id is used here.
    return isRunning(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::stop(RoutineHandle handle) {
    auto it = m_tasks.find(handle.id);
    if (it == m_tasks.end()) return;
    // A frame on the call stack cannot be destroyed, so the request is only noted and resume ends
    // the routine once it suspends.
    if (it->second->running) {
        it->second->stopRequested = true;
        return;
    }
    finish(handle.id);
}

// Oldest first, so the order in which routines' locals are destroyed never varies.
void RoutineScheduler::stopAll() {
    // finish erases from m_tasks, so the ids are copied before anything is stopped.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, task] : m_tasks) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (std::uint64_t id : ids) stop(RoutineHandle{id});
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    auto it = m_tasks.find(handle.id);
    return it != m_tasks.end() && !it->second->stopRequested;
}

void RoutineScheduler::suspend(detail::RoutineTask& task, wait::Awaiter&& awaiter) {
    // The stamp keeps a wait from ending in the frame that began it: one filed in frame 10 is
    // passed over while frameCount is 10 and can resume at 11.
    const std::uint64_t frame = m_world.time().frameCount;
    switch (awaiter.kind) {
    case wait::Kind::NextFrame: m_nextFrame.push_back({task.id, frame}); break;
    case wait::Kind::Seconds:
        // A negative time counts as zero. The sequence number makes waits due at the same moment
        // resume in the order they were filed.
        m_timed.push({m_world.time().sinceStart + std::max(0.0f, awaiter.seconds), m_nextSequence++, task.id, frame});
        break;
    case wait::Kind::Until: m_until.push_back({task.id, frame, std::move(awaiter.condition), nullptr}); break;
    case wait::Kind::Done: m_async.push_back({task.id, frame, {}, std::move(awaiter.operation)}); break;
    case wait::Kind::EndOfFrame: m_endOfFrame.push_back(task.id); break;
    case wait::Kind::PhysicsStep: m_physics.push_back({task.id, m_physicsSteps}); break;
    }
}

void RoutineScheduler::fail(detail::RoutineTask& task, std::exception_ptr error) {
    task.failed = true;
    m_world.reportException(task.owner, "a routine", error);
}

void RoutineScheduler::resume(std::uint64_t id) {
    auto it = m_tasks.find(id);
    if (it == m_tasks.end()) return;
    detail::RoutineTask* task = it->second.get();
    if (task->stopRequested) {
        finish(id);
        return;
    }
    task->running = true;
    task->current.resume();
    task->running = false;
    // The coroutine has suspended or finished by now, so its frame can be destroyed.
    if (task->failed || task->stopRequested || task->root.done()) finish(id);
    m_world.flushActivations();
}

void RoutineScheduler::finish(std::uint64_t id) {
    auto it = m_tasks.find(id);
    if (it == m_tasks.end()) return;
    // The task leaves the map before its frame dies, so destructors of the routine's locals that
    // call the scheduler no longer find it.
    auto task = std::move(it->second);
    m_tasks.erase(it);
    task->root.destroy();
}

void RoutineScheduler::resumeStamped(std::vector<Stamped>& queue, std::uint64_t now) {
    std::vector<Stamped> due;
    std::vector<Stamped> later;
    for (const Stamped& entry : queue) (entry.stamp < now ? due : later).push_back(entry);
    // The queue is settled before anyone resumes, because a resumed routine may file a new wait in
    // it.
    queue = std::move(later);
    for (const Stamped& entry : due) resume(entry.id);
}

void RoutineScheduler::resumeConditional(std::vector<Conditional>& queue, bool async) {
    const std::uint64_t frame = m_world.time().frameCount;
    std::vector<Conditional> pending = std::move(queue);
    queue.clear();
    std::vector<std::uint64_t> ready;
    for (Conditional& entry : pending) {
        if (!m_tasks.count(entry.id)) continue;
        bool met = false;
        if (entry.frame < frame) {
            try {
                // A missing operation counts as done, so the routine is not left waiting forever.
                met = async ? !entry.operation || entry.operation->isDone() : entry.condition();
            } catch (...) {
                auto task = m_tasks.find(entry.id);
                m_world.reportException(task->second->owner, "a routine's wait condition", std::current_exception());
                finish(entry.id);
                continue;
            }
        }
        // Routines that are ready resume only after the whole queue has been tested, so none runs
        // while entries are still being sorted.
        if (met)
            ready.push_back(entry.id);
        else
            queue.push_back(std::move(entry));
    }
    for (std::uint64_t id : ready) resume(id);
}

void RoutineScheduler::resumePhysicsStep() {
    // Counting first lets a wait filed after step 4 resume in step 5, while one filed during step
    // 5 has stamp 5 and waits for step 6.
    ++m_physicsSteps;
    resumeStamped(m_physics, m_physicsSteps);
}

void RoutineScheduler::resumeFrame() {
    const std::uint64_t frame = m_world.time().frameCount;
    resumeStamped(m_nextFrame, frame);
    std::vector<std::uint64_t> due;
    std::vector<Timed> notYet;
    while (!m_timed.empty() && m_timed.top().due <= m_world.time().sinceStart) {
        const Timed& top = m_timed.top();
        // A routine resumed above may have just asked for zero seconds; it is due already but
        // belongs to a later frame.
        if (top.frame < frame)
            due.push_back(top.id);
        else
            notYet.push_back(top);
        m_timed.pop();
    }
    // Put back only after the loop, which would otherwise keep popping the same entries.
    for (const Timed& entry : notYet) m_timed.push(entry);
    for (std::uint64_t id : due) resume(id);
    resumeConditional(m_until, false);
    resumeConditional(m_async, true);
}

void RoutineScheduler::resumeEndOfFrame() {
    // Taking the list first means a routine that waits for the end of frame again is held until
    // the next call.
    auto ids = std::move(m_endOfFrame);
    m_endOfFrame.clear();
    for (std::uint64_t id : ids) resume(id);
}

} // namespace engine
