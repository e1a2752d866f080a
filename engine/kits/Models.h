#pragma once

#include "engine/kits/Model.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;

// Models read once per file and shared, so every object built from one file
// draws the same meshes, materials and textures. A missing or damaged file
// logs one error naming it and the part at fault, and reads as null from then
// on; the scene goes on without it. The cache empties with each new world.
struct Models {
    // A file under the assets folder: "models/girl.glb".
    static std::shared_ptr<const Model> load(std::string_view assetPath);
    // A file anywhere; errors name it as `shownName` (its path when empty).
    static std::shared_ptr<const Model> loadFile(const std::filesystem::path& file, std::string_view shownName = {});
    // load, then instantiateModel into the current world; null when loading fails.
    static SceneObject* instantiate(std::string_view assetPath, Transform* parent = nullptr);
};

} // namespace engine
