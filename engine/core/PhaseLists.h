#pragma once

#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace engine {

class World;

// The components that take each per-frame callback (frame, after frame,
// physics step), in execution order and then creation order. A component
// that joins while its list is being walked waits until the walk ends; one
// that leaves is only remembered, and every list drops the remembered ones
// in a single pass before it is used again.
class PhaseLists {
public:
    // The one order of a phase: execution order, then creation order.
    static bool runsBefore(const Component* a, const Component* b);

    void join(Component& component);
    void leave(Component& component);
    // Calls `callback` on the live, started members of the phase's list,
    // through the world's guard.
    void run(World& world, CallbackBits phase, void (Component::*callback)(), const char* what);
    // Lets the waiting components in and drops the leaving ones.
    void compactAll();

private:
    struct List {
        CallbackBits bit;
        std::vector<Component*> members;
        std::vector<Component*> joining;
        bool iterating = false;
    };

    List& listOf(CallbackBits phase);
    void insertSorted(List& list, Component& component);
    void compact(List& list);
    void purgeLeaving();

    std::array<List, 3> m_lists{
        {{kFrameCallback, {}, {}}, {kAfterFrameCallback, {}, {}}, {kPhysicsStepCallback, {}, {}}}};
    std::unordered_set<const Component*> m_leaving;
};

} // namespace engine
