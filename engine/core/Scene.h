#pragma once

#include <string>
#include <vector>

namespace engine {

class SceneObject;

// A loaded scene: its root objects in build order. Objects of a scene that is
// not active yet (still being built or loading in the background) are
// inactive in the hierarchy whatever their own flags say.
struct Scene {
    std::string name;
    bool active = false;
    std::vector<SceneObject*> roots;
};

} // namespace engine
