#pragma once

#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {

// The components a system keeps track of, in the order they registered.
// Entries whose target is gone are skipped and dropped on the next change.
template <class T>
class RefList {
public:
    void add(T& item) {
        prune();
        for (const auto& ref : m_refs)
            if (ref == &item) return;
        m_refs.emplace_back(item);
    }

    void remove(T& item) {
        std::erase_if(m_refs, [&](const Ref<T>& ref) { return !ref || ref == &item; });
    }

    void prune() {
        std::erase_if(m_refs, [](const Ref<T>& ref) { return !ref; });
    }

    // A snapshot of the living entries, safe to walk while callbacks add or remove.
    std::vector<T*> items() const {
        std::vector<T*> out;
        out.reserve(m_refs.size());
        for (const auto& ref : m_refs)
            if (T* item = ref.get()) out.push_back(item);
        return out;
    }

    bool empty() const { return items().empty(); }

private:
    std::vector<Ref<T>> m_refs;
};

} // namespace engine
