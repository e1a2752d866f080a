#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Calls made from any thread, run later on the one that delivers them.
class CallbackQueue {
public:
    void post(std::function<void()> call);
    // Runs, in order, the calls posted before this one started; calls they
    // post wait for the next delivery. What a call throws goes to onError
    // and the others still run.
    void deliver(const std::function<void(std::exception_ptr)>& onError);
    bool empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_calls;
};

} // namespace engine
