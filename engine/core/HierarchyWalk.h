#pragma once

#include <vector>

namespace engine {

class SceneObject;

namespace detail {

// Parents before their children, siblings in order; `activeOnly` skips the
// subtrees under inactive objects.
void collectPreOrder(SceneObject& object, std::vector<SceneObject*>& out, bool activeOnly);
// Children before their parents.
void collectPostOrder(SceneObject& object, std::vector<SceneObject*>& out);

} // namespace detail
} // namespace engine
