#pragma once

namespace engine {

// How a navigation mesh is baked: the agent it is made for and the size of
// the voxels the geometry is sampled into. Lengths in metres, angles in degrees.
struct NavBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float maxClimb = 0.35f;
    float maxSlope = 45.0f;
    float cellSize = 0.2f;
    // Fine enough that the mesh lies within a few centimetres of the floor.
    float cellHeight = 0.05f;
    // Cells along a tile's side; big worlds are baked tile by tile.
    int tileSize = 128;
    // Walkable patches smaller than this many square metres are dropped.
    float minRegionArea = 0.5f;
    // Threads besides the baking one that share out the tiles; the mesh
    // comes out the same for any number.
    int bakeHelpers = 3;
};

} // namespace engine
