/*
 * Turns scene objects on and off and takes their components through create, enable, start and
 * disable. A change first updates the active flags of a whole subtree and only then runs
 * callbacks, so a callback sees the rest of the subtree already switched. Activation creates the
 * components of the whole batch before it enables the first one; enabling queues the start, which
 * runPendingStarts runs later. Callbacks can change the world under these loops, so state flags
 * are set before a callback runs and conditions are read again after it.
 */
#include "engine/core/World.h"

#include "engine/core/HierarchyWalk.h"

#include <algorithm>

namespace engine {

void World::flushActivations() {
    if (m_callbackDepth > 0) return;
    while (!m_pendingActivations.empty()) {
        // Taken out of the member first, so activations requested by callbacks land in a fresh
        // list and get the next round of the loop.
        auto pending = std::move(m_pendingActivations);
        m_pendingActivations.clear();
        std::vector<SceneObject*> roots;
        for (const auto& ref : pending)
            if (SceneObject* object = ref.get(); object && object->m_activeInHierarchy) roots.push_back(object);
        activateSubtrees(roots);
    }
}

void World::updateFlags(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = object.m_activeSelf && parentActive;
    // The flags below depend only on this one, so an unchanged object ends the walk. If a parent
    // turns on but this object is off itself, now stays false and its children are left alone.
    if (now == object.m_activeInHierarchy) return;
    object.m_activeInHierarchy = now;
    changed.push_back(&object);
    for (Transform* child : object.transform().children()) updateFlags(child->object(), now, changed);
}

void World::refreshHierarchy(SceneObject& object) {
    Transform* parent = object.transform().parent();
    const bool parentActive = parent ? parent->object().m_activeInHierarchy : object.m_scene->active;
    std::vector<SceneObject*> changed;
    updateFlags(object, parentActive, changed);
    if (changed.empty()) return;
    if (object.m_activeInHierarchy)
        runActivation(changed);
    else
        for (SceneObject* node : changed) deactivate(*node);
}

void World::activateScene(Scene& scene) {
    std::vector<SceneObject*> roots = scene.roots;
    auto kept = std::move(m_keepWhenActive);
    m_keepWhenActive.clear();
    for (const auto& ref : kept) {
        SceneObject* root = ref.get();
        if (!root) continue;
        if (root->m_scene == &scene)
            moveToPersistent(*root);
        else
            m_keepWhenActive.push_back(ref);
    }
    // Set before any callback, because refreshHierarchy reads it as the parent state of a root.
    scene.active = true;
    std::vector<SceneObject*> changed;
    for (SceneObject* root : roots) updateFlags(*root, true, changed);
    runActivation(changed);
    sceneActivated(scene);
}

void World::activateSubtrees(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> objects;
    for (SceneObject* root : roots) detail::collectPreOrder(*root, objects, true);
    runActivation(objects);
}

void World::runActivation(const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) {
        // Indexed, with the size read each time, because onCreate may add components and so move
        // the vector's storage.
        for (std::size_t i = 0; i < object->m_components.size(); ++i) {
            if (!object->m_activeInHierarchy) break;
            Component& c = *object->m_components[i];
            if (!c.m_created && !c.m_destroyQueued) createComponent(c);
        }
    }
    for (SceneObject* object : objects) {
        for (std::size_t i = 0; i < object->m_components.size(); ++i) {
            if (!object->m_activeInHierarchy) break;
            Component& c = *object->m_components[i];
            if (c.m_enabled && c.m_created && !c.m_live && !c.m_destroyQueued) enableComponent(c);
        }
    }
}

void World::deactivate(SceneObject& object) {
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        // Components not reached yet stay live, and runActivation skips live ones, so they see no
        // extra onDisable or onEnable.
        if (object.m_activeInHierarchy) return; // a callback turned it back on
        Component& c = *object.m_components[i];
        c.stopAllRoutines();
        disableComponent(c);
    }
}

void World::createComponent(Component& c) {
    // Set before the callback, so an activation nested in onCreate does not create the component
    // again.
    c.m_created = true;
    m_phases.join(c);
    guarded(c, "onCreate", [&] { c.onCreate(); });
}

void World::enableComponent(Component& c) {
    if (c.m_live || !c.m_created || !c.m_object->m_activeInHierarchy) return;
    c.m_live = true;
    guarded(c, "onEnable", [&] { c.onEnable(); });
    if (!c.m_started) queueStart(c);
}

void World::disableComponent(Component& c) {
    if (!c.m_live) return;
    c.m_live = false;
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::queueStart(Component& c) {
    if (c.m_startQueued) return;
    c.m_startQueued = true;
    m_pendingStarts.emplace_back(c);
}

void World::runPendingStarts() {
    while (!m_pendingStarts.empty()) {
        std::vector<Component*> pending;
        for (const auto& ref : m_pendingStarts)
            if (Component* c = ref.get()) pending.push_back(c);
        m_pendingStarts.clear();
        // Stable, so components that compare equal start in the order they were queued.
        std::stable_sort(pending.begin(), pending.end(), PhaseLists::runsBefore);
        std::vector<Ref<Component>> batch(pending.begin(), pending.end());
        for (const auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the checks: a component skipped because it was disabled can then be
            // queued again by its next enable.
            c->m_startQueued = false;
            if (!c->m_live || c->m_started || c->m_destroyQueued || c->m_object->destroyPending()) continue;
            c->m_started = true;
            guarded(*c, "onStart", [&] { c->onStart(); });
        }
    }
}

} // namespace engine
