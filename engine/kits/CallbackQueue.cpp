/*
 * Collects calls under a mutex and runs them later in batches.
 */
#include "engine/kits/CallbackQueue.h"

#include <utility>

namespace engine {

void CallbackQueue::post(std::function<void()> call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void CallbackQueue::deliver(const std::function<void(std::exception_ptr)>& onError) {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(m_mutex);
        // Takes the whole batch under the lock and runs it after unlocking, so a call can post
        // again without deadlocking.
        due.swap(m_calls);
    }
    for (auto& call : due) {
        try {
            call();
        } catch (...) {
            onError(std::current_exception());
        }
    }
}

bool CallbackQueue::empty() const {
    std::lock_guard lock(m_mutex);
    return m_calls.empty();
}

} // namespace engine
