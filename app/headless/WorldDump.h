#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

namespace engine {
class World;
}

namespace app {

// {"frame", "time", "scene", "objects": [{"path", "active", "position",
// "euler", "components", "fields"}]} for every object of the loaded scenes
// and of the scene kept across loads, in hierarchy order. "active" is active
// in the hierarchy; position and euler angles are in world space; components
// are class names in attachment order, and fields[i] is the object of what
// components[i] describes of itself (booleans, integers, numbers, strings,
// vectors as [x, y, z], rotations as [x, y, z, w]). Takes the world mutably only because its
// scene manager has no const access.
nlohmann::json dumpWorld(const engine::World& world);

// Replaces the file in one step, so a reader never sees half a dump; a link
// is written through to its target. Throws std::runtime_error naming the file
// when it cannot, or when it is a FIFO, a device or a folder.
void writeDump(const engine::World& world, const std::filesystem::path& file);

} // namespace app
