#pragma once

#include "engine/nav/NavMeshBake.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class NavGeometry;

// Baked navigation meshes kept on disk, one file per bake key, so a scene
// whose walkable geometry and bake settings are unchanged starts without
// baking. A file that is missing, damaged or of another key reads as nothing.
class NavMeshCache {
public:
    explicit NavMeshCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    // Changes with every vertex, triangle, walkable flag, solid and setting.
    static std::uint64_t keyOf(const NavGeometry& geometry, const NavBuildSettings& settings);

    std::filesystem::path fileFor(std::uint64_t key) const;
    // An empty result when there is no sound file for the key.
    NavBakeResult load(std::uint64_t key) const;
    // False with a reason when the file could not be written.
    bool save(std::uint64_t key, const NavBakeResult& baked, std::string& error) const;

private:
    std::filesystem::path m_folder;
};

} // namespace engine
