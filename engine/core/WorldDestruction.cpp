/*
 * Destroys objects and components in two steps: destroy() only marks and queues, and
 * processDestroys later runs the callbacks and removes them. Delayed requests wait in their own
 * list until processDelayedDestroys passes them to the same queues. Until removal a queued object
 * is still in the hierarchy, so other code has to check its destroy flag.
 */
#include "engine/core/World.h"

#include "engine/core/HierarchyWalk.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

void World::destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // The due time is absolute: a delay of 2.5 at time 10 is due at 12.5. The destroy flag
        // stays unset until then, so the object counts as alive while it waits.
        m_delayedDestroys.push_back({m_time.sinceStart + delaySeconds, Ref<SceneObject>(object), {}});
        return;
    }
    if (object.m_destroyQueued) return;
    object.m_destroyQueued = true;
    m_destroyObjects.emplace_back(object);
}

void World::destroy(Component& component, float delaySeconds) {
    if (&component == component.m_object->m_transform) {
        m_log.write(LogLevel::Error, "A Transform cannot be destroyed on its own", &component.object());
        return;
    }
    if (delaySeconds > 0.0f) {
        m_delayedDestroys.push_back({m_time.sinceStart + delaySeconds, {}, Ref<Component>(component)});
        return;
    }
    if (component.m_destroyQueued) return;
    component.m_destroyQueued = true;
    m_destroyComponents.emplace_back(component);
}

void World::processDelayedDestroys() {
    std::vector<DelayedDestroy> due;
    std::erase_if(m_delayedDestroys, [&](const DelayedDestroy& d) {
        if (d.due > m_time.sinceStart) return false;
        due.push_back(d);
        return true;
    });
    for (const auto& d : due) {
        if (SceneObject* object = d.object.get()) destroy(*object);
        if (Component* component = d.component.get()) destroy(*component);
    }
}

void World::processDestroys() {
    // onDisable and onDestroy may queue further destroys, so this repeats until both queues are
    // empty. Refs are checked because a queued child may already have gone with its parent.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        auto components = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (const auto& ref : components)
            if (Component* c = ref.get()) destroyComponentNow(*c);
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (const auto& ref : objects)
            if (SceneObject* object = ref.get()) destroyNow(*object);
    }
}

void World::destroyComponentNow(Component& c) {
    SceneObject& object = *c.m_object;
    c.stopAllRoutines();
    disableComponent(c);
    if (c.m_created) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    // Stopped a second time because onDisable or onDestroy may have started new routines.
    c.stopAllRoutines();
    m_phases.leave(c);
    // Looked up only after the callbacks, which may have shifted the positions in the vector.
    auto it = std::find_if(object.m_components.begin(), object.m_components.end(),
                           [&](const auto& owned) { return owned.get() == &c; });
    if (it != object.m_components.end()) object.m_components.erase(it);
}

void World::destroyNow(SceneObject& object) {
    // Callbacks may add children to the dying tree; they get theirs too.
    std::unordered_set<SceneObject*> done;
    std::vector<SceneObject*> order;
    // If a child's onDestroy adds D to the tree, the second pass handles only D and the third
    // finds nothing new and ends the loop. That last pass runs no callbacks, so order then holds
    // the complete tree for the removal below.
    for (bool more = true; more;) {
        more = false;
        order.clear();
        detail::collectPostOrder(object, order);
        for (SceneObject* node : order) {
            if (!done.insert(node).second) continue;
            more = true;
            node->m_destroyQueued = true;
            for (std::size_t i = 0; i < node->m_components.size(); ++i) {
                Component& c = *node->m_components[i];
                c.stopAllRoutines();
                disableComponent(c);
                if (c.m_created) guarded(c, "onDestroy", [&] { c.onDestroy(); });
            }
        }
    }
    detach(object);
    // Removal waits until the callbacks of the whole tree are done, so none of them meets a
    // half-removed tree.
    for (SceneObject* node : order) {
        for (auto& c : node->m_components) {
            c->stopAllRoutines();
            m_phases.leave(*c);
        }
        m_objects.erase(node);
    }
}

} // namespace engine
