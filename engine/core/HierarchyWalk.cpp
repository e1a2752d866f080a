/*
 * Walks a subtree recursively through its transforms and appends to the caller's vector without
 * clearing it, so several roots can be gathered into one list by repeated calls.
 */
#include "engine/core/HierarchyWalk.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine::detail {

void collectPreOrder(SceneObject& object, std::vector<SceneObject*>& out, bool activeOnly) {
    if (activeOnly && !object.activeInHierarchy()) return;
    out.push_back(&object);
    for (Transform* child : object.transform().children()) collectPreOrder(child->object(), out, activeOnly);
}

void collectPostOrder(SceneObject& object, std::vector<SceneObject*>& out) {
    for (Transform* child : object.transform().children()) collectPostOrder(child->object(), out);
    out.push_back(&object);
}

} // namespace engine::detail
