/*
 * Carries a component's enabled flag and routines over to its world. Enabling and disabling are
 * passed on only during the component's life in the world, and routines run in the world's
 * scheduler while their handles are kept here, so they can be stopped together.
 */
#include "engine/core/Component.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// Only the enabled flag is copied. The object, life-cycle flags and routines keep their defaults,
// so a copy starts unattached.
Component::Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}

Component::~Component() = default;

Transform& Component::transform() const { return m_object->transform(); }

World& Component::world() const { return m_object->world(); }

void Component::setEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    // Before creation, or once destruction is queued, only the flag changes and the world is not
    // told.
    if (!m_object || !m_created || m_destroyQueued) return;
    if (value)
        m_object->world().enableComponent(*this);
    else
        m_object->world().disableComponent(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!m_object || !m_object->activeInHierarchy()) {
        Log::warning("Cannot start a routine of " + className() + ": its object is inactive", this);
        return {};
    }
    auto& scheduler = world().routines();
    // Finished routines are dropped from the list here, which keeps it from growing with every
    // start.
    std::erase_if(m_routines, [&](RoutineHandle h) { return !scheduler.isRunning(h); });
    RoutineHandle handle = scheduler.start(std::move(routine), this);
    if (!handle) return {};
    // Its first steps may have deactivated the object, which stops its routines.
    if (!m_object->activeInHierarchy()) {
        scheduler.stop(handle);
        return {};
    }
    m_routines.push_back(handle);
    return handle;
}

void Component::stopRoutine(RoutineHandle handle) {
    if (!handle || !m_object) return;
    if (std::find(m_routines.begin(), m_routines.end(), handle) == m_routines.end()) return;
    world().routines().stop(handle);
}

void Component::stopAllRoutines() {
    if (!m_object) return;
    // The handles are moved out first, so changes to m_routines during a stop can't disturb the
    // loop.
    auto handles = std::move(m_routines);
    m_routines.clear();
    for (RoutineHandle h : handles) world().routines().stop(h);
}

bool Component::isRoutineRunning(RoutineHandle handle) const {
    return m_object && handle && world().routines().isRunning(handle);
}

} // namespace engine
