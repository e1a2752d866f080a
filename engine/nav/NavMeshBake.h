#pragma once

#include "engine/nav/NavBuildSettings.h"

#include <memory>

class dtNavMesh;

namespace engine {

class Logger;
class NavGeometry;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBakeResult {
    NavMeshPtr mesh; // empty when nothing walkable came out
    int polygons = 0;
};

// Voxelises the geometry tile by tile and turns its walkable surface into a
// Detour mesh. Problems on the way go to the log as warnings.
NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings, Logger& log);

} // namespace engine
