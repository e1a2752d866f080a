/*
 * Declares the scene object and the template searches over its components. The searches share
 * their rules: a component matches if dynamic_cast to T succeeds, so T may be a base class or
 * interface, and components queued for destruction are passed over. Searches down the tree go
 * through collectInChildren, while the upward one calls getComponent on each ancestor. The
 * pointers they return do not own anything; the object keeps its components in m_components.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct Scene;

// A named thing in a scene: a transform and the components attached to it.
// Objects are made and owned by their World.
class SceneObject final : public Object {
public:
    SceneObject(World& world, std::string name);
    // A copy of `original` without its children, for instantiate.
    SceneObject(World& world, const SceneObject& original);
    // Copying needs a World, so only the constructor that takes one can do it.
    SceneObject(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    // The object's own switch, which can be true while the object is inactive because of a parent
    // or its scene.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    Transform& transform() const { return *m_transform; }
    World& world() const { return *m_world; }
    Scene* scene() const { return m_scene; }
    // "/Root/Child/Grandchild"
    std::string path() const;
    // True once destroy was asked for this object or one of its parents.
    bool destroyPending() const;

    // Adding to an active object runs onCreate and onEnable before returning;
    // onStart runs before the component's first frame.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Self first, then the children depth first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Starts with this object and goes up to the root. Unlike the downward searches it takes no
    // account of activity.
    template <class T>
    T* getComponentInParent() const;

    // The raw list, including the transform and components already queued for destruction.
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class World;
    friend class Transform;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    // Starts false, so searches in children that leave out inactive objects find nothing here
    // until the object becomes active in the hierarchy.
    bool m_activeInHierarchy = false;
    // Covers this object alone; destroyPending also checks the parents.
    bool m_destroyQueued = false;
    Scene* m_scene = nullptr;
    // Points into m_components, which owns the transform.
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    // The cast is sound because the other overload returns a reference to the very object made
    // here.
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

// With several matches, the first in component order wins; null when there is none.
template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : m_components)
        if (!c->m_destroyQueued)
            if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (!c->m_destroyQueued)
            if (auto* found = dynamic_cast<T*>(c.get())) out.push_back(found);
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // An inactive object ends the search of its whole branch, so with includeInactive false,
    // calling this on an inactive object finds nothing, not even its own components.
    if (!includeInactive && !m_activeInHierarchy) return;
    for (const auto& c : m_components) {
        if (c->m_destroyQueued) continue;
        if (auto* found = dynamic_cast<T*>(c.get())) {
            out.push_back(found);
            // With firstOnly set, a match here returns before any child is visited.
            if (firstOnly) return;
        }
    }
    for (Transform* child : m_transform->children()) {
        child->object().collectInChildren(out, includeInactive, firstOnly);
        // out is shared by the whole recursion, so a match deep in one child also stops the search
        // of its siblings. If the second of three children has a match, the third is never
        // visited.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (Transform* t = m_transform; t; t = t->parent())
        if (auto* found = t->object().getComponent<T>()) return found;
    return nullptr;
}

// Defined here and not with Component because the body needs the complete SceneObject type. The
// component must already be attached, since m_object is used without a check.
template <class T>
T* Component::getComponent() const {
    return m_object->getComponent<T>();
}

template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return m_object->getComponentInChildren<T>(includeInactive);
}

} // namespace engine
