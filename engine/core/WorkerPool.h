#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A fixed set of helper threads that share out the items of one job at a
// time with the calling thread. Which thread runs an item is left to
// chance, so items must not depend on each other.
class WorkerPool {
public:
    explicit WorkerPool(int helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int helpers() const { return static_cast<int>(m_threads.size()); }
    // Calls work(i) for every i below count and returns when all are done;
    // rethrows the first exception an item threw.
    void run(std::size_t count, const std::function<void(std::size_t)>& work);

private:
    void helperLoop();
    void share();

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(std::size_t)>* m_work = nullptr;
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    std::size_t m_batch = 1;
    std::size_t m_finished = 0;
    std::size_t m_job = 0;
    int m_busy = 0;
    bool m_stopping = false;
    std::exception_ptr m_error;
};

} // namespace engine
