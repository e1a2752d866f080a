#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeName.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Camera;
class Collider;
class FieldWriter;
class RenderTexture;
class SceneObject;
class Transform;
class World;
struct Contact;

// Which per-frame lists a component type needs to be in; a type that does not
// override a callback pays nothing for it.
enum CallbackBits : std::uint32_t {
    kFrameCallback = 1u << 0,
    kAfterFrameCallback = 1u << 1,
    kPhysicsStepCallback = 1u << 2,
    kTriggerCallback = 1u << 3, // any of the trigger callbacks
    kCollisionCallback = 1u << 4,
};

// Base of every behaviour attached to a scene object. Derive through
// ComponentOf<Derived> so copies, class names and callback lists come for free.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool value);
    // Enabled on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return m_live; }
    bool hasStarted() const { return m_started; }
    // Marked for destruction at the end of the frame.
    bool destroyPending() const { return m_destroyQueued; }

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;

    // The routine runs at once up to its first wait. It belongs to this
    // component: deactivating or destroying the object stops it, disabling
    // the component does not. Starting on an inactive object logs a warning
    // and returns an empty handle.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineHandle handle) const;

    virtual std::string className() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual std::uint32_t callbackBits() const = 0;
    virtual int executionOrder() const = 0;
    // Writes the public state worth checking from outside (flags, counters, texts).
    virtual void describe(FieldWriter&) const {}

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollision(const Contact&) {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    virtual void onAnimationIK(int /*layer*/) {}
    virtual void onBeforeCameraDraw(Camera&) {}
    virtual void onAfterCameraRender(RenderTexture& /*source*/, RenderTexture& /*destination*/) {}

private:
    friend class World;
    friend class SceneObject;
    friend class PhaseLists;

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_live = false;
    bool m_startQueued = false;
    bool m_destroyQueued = false;
    int m_order = 0;
    std::uint64_t m_sequence = 0;
    std::vector<RoutineHandle> m_routines;
};

namespace detail {

// A type overrides a callback when taking its address names a member of a
// class other than Component; a callback it hides from us counts as overridden.
template <class D>
constexpr bool overridesFrame() {
    if constexpr (requires { &D::onFrame; })
        return !std::is_same_v<decltype(&D::onFrame), void (Component::*)()>;
    else
        return true;
}

template <class D>
constexpr bool overridesAfterFrame() {
    if constexpr (requires { &D::onAfterFrame; })
        return !std::is_same_v<decltype(&D::onAfterFrame), void (Component::*)()>;
    else
        return true;
}

template <class D>
constexpr bool overridesPhysicsStep() {
    if constexpr (requires { &D::onPhysicsStep; })
        return !std::is_same_v<decltype(&D::onPhysicsStep), void (Component::*)()>;
    else
        return true;
}

template <class D>
constexpr bool overridesTrigger() {
    using Handler = void (Component::*)(Collider&);
    if constexpr (requires {
                      &D::onTriggerEnter;
                      &D::onTriggerStay;
                      &D::onTriggerExit;
                  })
        return !std::is_same_v<decltype(&D::onTriggerEnter), Handler> ||
               !std::is_same_v<decltype(&D::onTriggerStay), Handler> ||
               !std::is_same_v<decltype(&D::onTriggerExit), Handler>;
    else
        return true;
}

template <class D>
constexpr bool overridesCollision() {
    if constexpr (requires { &D::onCollision; })
        return !std::is_same_v<decltype(&D::onCollision), void (Component::*)(const Contact&)>;
    else
        return true;
}

template <class D>
constexpr std::uint32_t callbackBitsOf() {
    return (overridesFrame<D>() ? kFrameCallback : 0u) | (overridesAfterFrame<D>() ? kAfterFrameCallback : 0u) |
           (overridesPhysicsStep<D>() ? kPhysicsStepCallback : 0u) | (overridesTrigger<D>() ? kTriggerCallback : 0u) |
           (overridesCollision<D>() ? kCollisionCallback : 0u);
}

} // namespace detail

// Derived types may declare `static constexpr int kExecutionOrder` to run
// before (negative) or after (positive) the others within each phase.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;

    std::string className() const override {
        static const std::string name = shortTypeName(typeid(Derived));
        return name;
    }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    std::uint32_t callbackBits() const override { return detail::callbackBitsOf<Derived>(); }
    int executionOrder() const override {
        if constexpr (requires { Derived::kExecutionOrder; })
            return Derived::kExecutionOrder;
        else
            return 0;
    }
};

} // namespace engine
