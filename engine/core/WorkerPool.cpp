/*
 * Publishes a job in fields guarded by one mutex, wakes the helpers and lets the caller work
 * beside them, each thread taking batches of indices until none are left. Items run outside the
 * lock. There is room for one job only, so calls to run must not overlap or come from inside an
 * item.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>

namespace engine {
namespace {

// Items taken at a time: few enough to balance (and to leave work for
// helpers that wake late), enough to keep the lock cold.
constexpr std::size_t kMaxBatch = 16;
constexpr std::size_t kBatchesPerThread = 8;

} // namespace

WorkerPool::WorkerPool(int helpers) {
    for (int i = 0; i < helpers; ++i) m_threads.emplace_back([this] { helperLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        // Setting the flag under the lock keeps a helper from missing it between testing its
        // condition and falling asleep.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)>& work) {
    if (count == 0) return;
    {
        std::lock_guard lock(m_mutex);
        m_work = &work;
        m_count = count;
        m_next = 0;
        // With 3 helpers, 100 items give 100 / (8 * 4) = 3 per batch, and 1000 give 31, cut to 16.
        // Ten give 0, raised to 1 because an empty batch would never advance.
        m_batch = std::clamp<std::size_t>(count / (kBatchesPerThread * (m_threads.size() + 1)), 1, kMaxBatch);
        m_finished = 0;
        m_error = nullptr;
        ++m_job;
    }
    m_wake.notify_all();
    share();
    std::unique_lock lock(m_mutex);
    // Helpers still inside share() must leave it before the job goes away.
    m_done.wait(lock, [this] { return m_finished == m_count && m_busy == 0; });
    // A helper that wakes late finds no work here and leaves share() without touching the caller's
    // function.
    m_work = nullptr;
    if (m_error) std::rethrow_exception(m_error);
}

void WorkerPool::helperLoop() {
    std::size_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_job != seen; });
            if (m_stopping) return;
            seen = m_job;
            // Counted as busy under the same lock that noticed the job, so run() cannot return in
            // between.
            ++m_busy;
        }
        share();
        {
            std::lock_guard lock(m_mutex);
            --m_busy;
        }
        m_done.notify_all();
    }
}

void WorkerPool::share() {
    for (;;) {
        std::size_t begin = 0;
        std::size_t end = 0;
        const std::function<void(std::size_t)>* work = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (!m_work || m_next >= m_count) return;
            begin = m_next;
            end = std::min(m_count, begin + m_batch);
            m_next = end;
            work = m_work;
        }
        std::exception_ptr error;
        try {
            for (std::size_t i = begin; i < end; ++i) (*work)(i);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            // A throw skips the rest of its batch, yet the whole batch counts as finished;
            // otherwise run() would wait forever. Other batches still run.
            m_finished += end - begin;
            if (error && !m_error) m_error = error;
        }
        m_done.notify_all();
    }
}

} // namespace engine
