/*
 * Builds and copies scene objects and answers questions that depend on their parents. Each object
 * starts with a transform held among its components, and m_transform points at it; changes to
 * activity and components are passed on to the World.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->m_object = this;
    m_transform = transform.get();
    m_components.push_back(std::move(transform));
}

SceneObject::SceneObject(World& world, const SceneObject& original)
    : Object(original), m_world(&world), m_name(original.m_name), m_tag(original.m_tag), m_layer(original.m_layer),
      m_activeSelf(original.m_activeSelf) {
    // Components queued for destruction are not copied. Scene, hierarchy activity and the destroy
    // flag keep their defaults, so the copy starts outside any scene.
    for (const auto& component : original.m_components) {
        if (component->m_destroyQueued) continue;
        std::unique_ptr<Component> copy = component.get() == original.m_transform
                                              ? std::make_unique<Transform>(*original.m_transform)
                                              : component->clone();
        copy->m_object = this;
        // m_transform must point at the copy's own transform, not the original's.
        if (component.get() == original.m_transform) m_transform = static_cast<Transform*>(copy.get());
        m_components.push_back(std::move(copy));
    }
}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    m_world->refreshHierarchy(*this);
}

bool SceneObject::destroyPending() const {
    for (const Transform* t = m_transform; t; t = t->parent())
        if (t->object().m_destroyQueued) return true;
    return false;
}

std::string SceneObject::path() const {
    std::string out;
    // Walks upward and prepends: "/Child" first, then "/Root/Child".
    for (const Transform* t = m_transform; t; t = t->parent()) out = "/" + t->object().name() + out;
    return out;
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    // Taken before the move empties the pointer; component must not be null.
    Component& ref = *component;
    m_world->addComponentTo(*this, std::move(component));
    return ref;
}

} // namespace engine
