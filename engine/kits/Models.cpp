/*
 * Resolves asset paths to files and loads them through one process-wide map from a key to a shared
 * model. load finds the file and passes it to loadFile, which keys the map by path; instantiate
 * adds the step of building objects.
 */
#include "engine/kits/Models.h"

#include "engine/assets/ModelLoader.h"
#include "engine/core/Log.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/World.h"
#include "engine/kits/ModelInstance.h"
#include "engine/platform/Resources.h"

#include <map>
#include <string>

namespace engine {
namespace {

// Failed files are kept as null, so a damaged file is reported once.
std::map<std::string, std::shared_ptr<const Model>, std::less<>>& cache() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::map<std::string, std::shared_ptr<const Model>, std::less<>> models;
    return models;
}

const ResetOnNewWorld kReset([] { cache().clear(); });

std::shared_ptr<const Model> cached(const std::string& key, const std::function<std::shared_ptr<const Model>()>& read) {
    const auto found = cache().find(key);
    // Tested by iterator and not by value, since a stored null is a valid answer.
    if (found != cache().end()) return found->second;
    std::shared_ptr<const Model> model = read();
    // Reached only if read returns: an exception other than ModelError passes through and leaves
    // no entry.
    cache().emplace(key, model);
    return model;
}

std::shared_ptr<const Model> readModel(const std::filesystem::path& file, std::string_view shownName) {
    try {
        return std::make_shared<const Model>(loadModelFile(file, shownName));
    } catch (const ModelError& error) {
        Log::error(error.what());
        return nullptr;
    }
}

} // namespace

std::shared_ptr<const Model> Models::loadFile(const std::filesystem::path& file, std::string_view shownName) {
    // Normalizing is purely textual: "models/./girl.glb" and "models/girl.glb" share an entry, a
    // relative and an absolute path do not.
    return cached(file.lexically_normal().string(), [&] { return readModel(file, shownName); });
}

std::shared_ptr<const Model> Models::load(std::string_view assetPath) {
    const auto* resources = World::current().findService<ResourceLoader>();
    const std::optional<std::filesystem::path> file = resources ? resources->findFile(assetPath) : std::nullopt;
    if (file) return loadFile(*file, assetPath);
    // The prefix keeps unresolved asset paths apart from the file paths in the same map.
    return cached("asset:" + std::string(assetPath), [&] {
        Log::error(std::string(assetPath) + ": no such model file in the assets or the generated assets");
        return std::shared_ptr<const Model>();
    });
}

SceneObject* Models::instantiate(std::string_view assetPath, Transform* parent) {
    std::shared_ptr<const Model> model = load(assetPath);
    return model ? &instantiateModel(World::current(), std::move(model), parent) : nullptr;
}

} // namespace engine
