/*
 * Keeps one sorted list per phase and calls a component callback along it. Joining and leaving are
 * deferred through `joining` and `m_leaving`, which run settles before and after its walk.
 */
#include "engine/core/PhaseLists.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

bool PhaseLists::runsBefore(const Component* a, const Component* b) {
    return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
}

PhaseLists::List& PhaseLists::listOf(CallbackBits phase) {
    // The result is dereferenced unchecked, so phase must be exactly one of the three listed bits.
    return *std::find_if(m_lists.begin(), m_lists.end(), [&](const List& list) { return list.bit == phase; });
}

void PhaseLists::join(Component& c) {
    const std::uint32_t bits = c.callbackBits();
    for (List& list : m_lists) {
        if (!(bits & list.bit)) continue;
        if (list.iterating)
            list.joining.push_back(&c);
        else
            insertSorted(list, c);
    }
}

void PhaseLists::leave(Component& c) {
    // Components without a per-frame callback are in no list, so they need no remembering.
    if (c.callbackBits() & (kFrameCallback | kAfterFrameCallback | kPhysicsStepCallback)) m_leaving.insert(&c);
}

void PhaseLists::run(World& world, CallbackBits phase, void (Component::*callback)(), const char* what) {
    List& list = listOf(phase);
    purgeLeaving();
    list.iterating = true;
    for (std::size_t i = 0; i < list.members.size(); ++i) {
        Component* c = list.members[i];
        if (!c || !c->isActiveAndEnabled() || !c->hasStarted()) continue;
        world.guarded(*c, what, [&] { (c->*callback)(); });
    }
    list.iterating = false;
    compact(list);
}

void PhaseLists::compactAll() {
    for (List& list : m_lists) compact(list);
}

void PhaseLists::insertSorted(List& list, Component& c) {
    // Purging first matters for a component that left and now rejoins: a later purge would remove
    // its new entry along with the old one.
    purgeLeaving();
    list.members.insert(std::upper_bound(list.members.begin(), list.members.end(), &c, runsBefore), &c);
}

void PhaseLists::compact(List& list) {
    purgeLeaving();
    // Moved into a local because insertSorted may purge, which edits list.joining during the loop.
    auto joining = std::move(list.joining);
    list.joining.clear();
    for (Component* c : joining) insertSorted(list, *c);
}

void PhaseLists::purgeLeaving() {
    if (m_leaving.empty()) return;
    for (List& list : m_lists) {
        std::erase_if(list.members, [&](const Component* c) { return m_leaving.count(c) != 0; });
        std::erase_if(list.joining, [&](const Component* c) { return m_leaving.count(c) != 0; });
    }
    m_leaving.clear();
}

} // namespace engine
