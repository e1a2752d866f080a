#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// An object tree kept outside every scene, never active, copied with
// World::instantiate. Content builds it like any other object.
class Template {
public:
    Template() = default;
    explicit Template(SceneObject& root) : m_root(root) {}

    SceneObject& root() const { return *m_root; }
    explicit operator bool() const { return static_cast<bool>(m_root); }

private:
    Ref<SceneObject> m_root;
};

} // namespace engine
