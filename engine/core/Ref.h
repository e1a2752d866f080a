#pragma once

#include "engine/core/Object.h"

#include <concepts>
#include <cstddef>
#include <typeinfo>

namespace engine {

namespace detail {
[[noreturn]] void throwMissingReference(const std::type_info& type);
}

// A weak handle to a scene object or component. It reads empty once the
// target is destroyed (or its scene unloaded, or its world ended), and
// dereferencing it then throws MissingReference. Copying a Ref while a tree
// is being instantiated points the copy at the copied target.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_anchor(target ? target->anchor() : nullptr) {}
    Ref(T& target) : m_anchor(target.anchor()) {}
    Ref(const Ref& other) : m_anchor(detail::remapped(other.m_anchor)) {}
    Ref(Ref&& other) noexcept = default;
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : m_anchor(detail::remapped(other.anchorPtr())) {}

    Ref& operator=(const Ref& other) {
        m_anchor = detail::remapped(other.m_anchor);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(std::nullptr_t) {
        m_anchor.reset();
        return *this;
    }

    T* get() const {
        if (!m_anchor || !m_anchor->target) return nullptr;
        return static_cast<T*>(m_anchor->target);
    }
    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    explicit operator bool() const { return get() != nullptr; }

    // Empty refs compare equal, like two null pointers.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<detail::Anchor>& anchorPtr() const { return m_anchor; }

private:
    T& require() const {
        T* target = get();
        if (!target) detail::throwMissingReference(typeid(T));
        return *target;
    }

    std::shared_ptr<detail::Anchor> m_anchor;
};

} // namespace engine
