#include "app/headless/WorldDump.h"

#include "engine/core/World.h"
#include "engine/platform/FileAccess.h"

#include <stdexcept>
#include <string>

namespace app {
namespace {

nlohmann::json vector3(engine::Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

} // namespace

nlohmann::json dumpWorld(const engine::World& world) {
    nlohmann::json objects = nlohmann::json::array();
    world.forEachObject([&](engine::SceneObject& object) {
        nlohmann::json components = nlohmann::json::array();
        for (const auto& component : object.components()) components.push_back(component->className());
        objects.push_back({{"path", object.path()},
                           {"active", object.activeInHierarchy()},
                           {"position", vector3(object.transform().position())},
                           {"euler", vector3(object.transform().eulerAngles())},
                           {"components", std::move(components)}});
    });
    return {{"frame", world.time().frameCount},
            {"time", world.time().sinceStart},
            {"scene", world.scenes().activeSceneName()},
            {"objects", std::move(objects)}};
}

void writeDump(const engine::World& world, const std::filesystem::path& file) {
    const std::string text = dumpWorld(world).dump(2) + "\n";
    if (std::string error = engine::writeFileAtomically(file, text); !error.empty())
        throw std::runtime_error("cannot write the dump file " + file.string() + ": " + error);
}

} // namespace app
