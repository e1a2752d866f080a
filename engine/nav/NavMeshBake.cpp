/*
 * Cuts the world into a grid of square tiles, runs the Recast pipeline on each of them over a
 * worker pool, and joins the results into one Detour mesh. bakeNavMesh first settles a tile size
 * whose grid fits the bits of a polygon reference, then hands the tiles to a shared TileBaker. The
 * baker classifies all triangles in its constructor and is only read afterwards, while each job
 * writes to its own BakedTile, so jobs need no locking. Tile data passes as a raw Detour
 * allocation from the baker to BakedTile and on to the mesh, or is freed when the mesh does not
 * take it.
 */
#include "engine/nav/NavMeshBake.h"

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/nav/NavGeometry.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// A default Detour query filter passes over polygons whose flags are zero, so a walkable polygon
// needs at least one bit set.
constexpr unsigned short kWalkableFlag = 1;
// With 32-bit polygon references the tile and polygon indices share 22 bits,
// leaving 10 for the salt that tells a stale reference from a live one.
constexpr int kTileAndPolyBits = 22;
// At most 1024 tiles, which leaves a tile at least 12 bits, or 4096 polygons.
constexpr int kMaxTileBits = 10;
// In cells. It also keeps a zero or negative setting out of the division and the doubling in
// bakeNavMesh.
constexpr int kMinTileSize = 16;

// The freeing function is a template argument, so the deleter holds no state and each early return
// in TileBaker::bake releases what was built so far.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Recast reports what went wrong through its context. Tiles bake on several
// threads, so each keeps its messages until the log gets them in tile order.
class BakeContext : public rcContext {
public:
    // Logging has to stay on for doLog to be called at all; nothing reads the timers.
    BakeContext() : rcContext(true) { enableTimer(false); }

    void writeTo(Logger& log) const {
        for (const std::string& message : m_messages) log.write(LogLevel::Warning, "Navigation bake: " + message);
    }

protected:
    // Called by rcContext::log on the thread that bakes the tile. Warnings and errors are both
    // kept, and writeTo later logs both as warnings.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_PROGRESS) return;
        // The text is copied because it lives in a buffer of the calling log function.
        m_messages.emplace_back(message, static_cast<std::size_t>(length));
    }

private:
    std::vector<std::string> m_messages;
};

// One tile's outcome: Detour data (owned, freed with dtFree) or null.
struct BakedTile {
    // Column and row in the tile grid, not world coordinates.
    int x = 0;
    int z = 0;
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    BakeContext context;
};

// The fewest bits that can number count things from zero: 1 needs 0, 5 needs 3, 1024 needs 10 and
// 1025 needs 11.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

// The ledge filter also drops spans whose neighbours on either side differ
// in height by more than its climb, taking them for a steep slope. On a slope
// just under the walkable limit those neighbours differ by the rise over two
// cells (plus a cell height of rounding), which can be more than the agent
// climbs; the slope limit itself is kept by the triangles' normals.
int ledgeClimb(const NavBuildSettings& settings, int walkableClimb) {
    // The tangent grows without bound towards 90 degrees, so the clamp keeps the rise finite.
    const float slope = std::clamp(settings.maxSlope, 0.0f, 89.0f) * math::kDeg2Rad;
    const float rise = 2.0f * settings.cellSize * std::tan(slope);
    // With cells 0.25 wide and 0.2 high at 45 degrees the rise is 0.5, or 2.5 cell heights,
    // rounded up to 3 and then 4, which wins over a walkable climb of 2.
    return std::max(walkableClimb, static_cast<int>(std::ceil(rise / settings.cellHeight)) + 1);
}

// Builds the tiles of one bake; the geometry is shared by all of them.
class TileBaker {
public:
    // Keeps references to both geometry and settings, so they must outlive the baker.
    TileBaker(const NavGeometry& geometry, const NavBuildSettings& settings, int tileSize)
        : m_geometry(geometry), m_settings(settings) {
        const float cs = settings.cellSize;
        const float ch = settings.cellHeight;
        m_config.cs = cs;
        m_config.ch = ch;
        m_config.walkableSlopeAngle = settings.maxSlope;
        // Rounding goes against the agent: height and radius up, climb down. With 0.25 cells, a
        // height of 1.8 becomes 8 cells, a climb of 0.4 becomes 1 and a radius of 0.4 becomes 2.
        m_config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
        m_config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
        m_config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
        // Twelve world units in cells, 48 of them at a cell size of 0.25; the simplification error
        // below is in cells already.
        m_config.maxEdgeLen = static_cast<int>(12.0f / cs);
        m_config.maxSimplificationError = 1.3f;
        // A world area becomes a cell count: 2 square units at a cell size of 0.25 are 32 cells.
        // The merge area below is a plain cell count and so does not scale with the cell size.
        m_config.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
        m_config.mergeRegionArea = 20 * 20;
        m_config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        m_config.tileSize = tileSize;
        // Erosion treats the edge of the heightfield as a drop. The border moves that edge outside
        // the tile by more than the agent's radius, so no strip is eaten away along the seams. A
        // 64-cell tile with radius 2 gets a border of 5 and a width of 74.
        m_config.borderSize = m_config.walkableRadius + 3;
        m_config.width = tileSize + m_config.borderSize * 2;
        m_config.height = m_config.width;
        m_config.detailSampleDist = cs * 6.0f;
        m_config.detailSampleMaxError = ch;
        // Needs walkableClimb, so it comes after the conversions above.
        m_ledgeClimb = ledgeClimb(settings, m_config.walkableClimb);
        classifyTriangles();
    }

    // Fills in the tile's data, left null when it holds no walkable surface.
    // Only reads the baker, so tiles may bake at once.
    void build(const Bounds& world, BakedTile& tile) const {
        tile.data = bake(tile.x, tile.z, world, tile.context, tile.size, tile.polygons);
    }

private:
    // Null on each early return. On success the caller owns the returned block, which holds its
    // own copy of the mesh, so the Recast objects can go when this returns.
    unsigned char* bake(int tileX, int tileZ, const Bounds& world, BakeContext& context, int& dataSize,
                        int& polygons) const {
        // A copy, because the bounds differ per tile and m_config is shared by all jobs.
        rcConfig cfg = m_config;
        const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        const Vec3 low = world.min();
        const Vec3 high = world.max();
        // With a world starting at 0, tiles 16 wide and a border of 1.25, tile 1 covers 14.75 to
        // 33.25, which is exactly 74 cells of 0.25.
        cfg.bmin[0] = low.x + static_cast<float>(tileX) * tileWorld - border;
        // The same base for each tile, so heights round alike on both sides of a seam.
        cfg.bmin[1] = low.y;
        cfg.bmin[2] = low.z + static_cast<float>(tileZ) * tileWorld - border;
        cfg.bmax[0] = low.x + static_cast<float>(tileX + 1) * tileWorld + border;
        // The added agent height gives a flat world, whose lowest and highest y are equal, a box
        // with some height.
        cfg.bmax[1] = high.y + m_settings.agentHeight;
        cfg.bmax[2] = low.z + static_cast<float>(tileZ + 1) * tileWorld + border;

        std::vector<int> triangles;
        std::vector<unsigned char> areas;
        selectTriangles(cfg.bmin, cfg.bmax, triangles, areas);
        // Solids add only blocked spans, so without triangles there can be no floor.
        if (triangles.empty()) return nullptr;

        HeightfieldPtr solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return nullptr;
        const std::vector<float>& verts = m_geometry.vertices();
        // The whole vertex array goes in because the selected triangles keep their indices into
        // the full geometry.
        if (!rcRasterizeTriangles(&context, verts.data(), static_cast<int>(verts.size() / 3), triangles.data(),
                                  areas.data(), static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
            return nullptr;
        // Has to come before the filters, which judge headroom and ledges from the spans present.
        fillSolids(cfg, *solid, context);
        // This filter can mark spans walkable again while the next two only clear them, so it must
        // run first or it could bring back a span they had dropped.
        rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
        // The wider climb serves this filter alone; the compact heightfield below links neighbours
        // by the real walkableClimb.
        rcFilterLedgeSpans(&context, cfg.walkableHeight, m_ledgeClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

        CompactPtr compact(rcAllocCompactHeightfield());
        if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
            return nullptr;
        // The compact field holds its own copy of the open space, so the large voxel field can be
        // freed before the next stages allocate.
        solid.reset();
        // Pulls the walkable area in by the agent's radius, so the mesh describes where its centre
        // may be. Distances and regions are derived from the areas and must follow.
        if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact)) return nullptr;
        if (!rcBuildDistanceField(&context, *compact)) return nullptr;
        // Cells within borderSize of the edge become border regions, which keeps the padding out
        // of the finished tile.
        if (!rcBuildRegions(&context, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

        ContoursPtr contours(rcAllocContourSet());
        if (!contours || !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
            return nullptr;
        // Quite ordinary for a tile of obstacles only, so it is not logged.
        if (contours->nconts == 0) return nullptr;
        PolyMeshPtr polys(rcAllocPolyMesh());
        if (!polys || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys)) return nullptr;
        DetailPtr detail(rcAllocPolyMeshDetail());
        if (!detail ||
            !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
            return nullptr;
        if (polys->npolys == 0) return nullptr;
        // Vertex indices are 16 bits wide with 0xffff standing for no vertex, so a tile may have
        // 65534 vertices at most.
        if (polys->nverts >= 0xffff) {
            context.log(RC_LOG_WARNING, "tile %d,%d has too many vertices; lower the tile size", tileX, tileZ);
            return nullptr;
        }
        for (int i = 0; i < polys->npolys; ++i)
            if (polys->areas[i] == RC_WALKABLE_AREA) polys->flags[i] = kWalkableFlag;

        // Zeroed, so the fields not set below, such as the off-mesh connections, count as absent.
        dtNavMeshCreateParams params{};
        params.verts = polys->verts;
        params.vertCount = polys->nverts;
        params.polys = polys->polys;
        params.polyAreas = polys->areas;
        params.polyFlags = polys->flags;
        params.polyCount = polys->npolys;
        params.nvp = polys->nvp;
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
        params.tileX = tileX;
        // Detour numbers its tile grid by x and y, and that y runs along the world's z.
        params.tileY = tileZ;
        params.tileLayer = 0;
        // Taken from the polygon mesh rather than cfg: Recast has already cut the border off these
        // bounds, so neighbouring tiles meet edge to edge.
        std::copy(polys->bmin, polys->bmin + 3, params.bmin);
        std::copy(polys->bmax, polys->bmax + 3, params.bmax);
        // Detour wants the agent's measures in world units, not in the cells that cfg holds.
        params.walkableHeight = m_settings.agentHeight;
        params.walkableRadius = m_settings.agentRadius;
        params.walkableClimb = m_settings.maxClimb;
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        // Lets queries find the polygons of a tile near a point without testing them one by one.
        params.buildBvTree = true;

        unsigned char* data = nullptr;
        if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
            context.log(RC_LOG_WARNING, "tile %d,%d could not be turned into a navigation mesh", tileX, tileZ);
            return nullptr;
        }
        polygons = polys->npolys;
        return data;
    }

    // Walkable means a triangle from walkable geometry whose front faces up
    // within the slope limit; everything else is an obstacle.
    void classifyTriangles() {
        const std::vector<float>& v = m_geometry.vertices();
        const std::vector<int>& idx = m_geometry.indices();
        const std::vector<bool>& walkable = m_geometry.walkable();
        // The y of a unit normal is the cosine of the slope. A limit of 60 degrees gives 0.5, so a
        // 50-degree face with 0.64 passes.
        const float threshold = std::cos(m_settings.maxSlope * math::kDeg2Rad);
        const std::size_t count = walkable.size();
        m_areas.assign(count, RC_NULL_AREA);
        m_footprints.resize(count);
        for (std::size_t t = 0; t < count; ++t) {
            // Indices count vertices, while the array holds three floats for each.
            const float* a = &v[static_cast<std::size_t>(idx[t * 3]) * 3];
            const float* b = &v[static_cast<std::size_t>(idx[t * 3 + 1]) * 3];
            const float* c = &v[static_cast<std::size_t>(idx[t * 3 + 2]) * 3];
            const Vec3 pa(a[0], a[1], a[2]), pb(b[0], b[1], b[2]), pc(c[0], c[1], c[2]);
            if (walkable[t] && Vec3::cross(pb - pa, pc - pa).normalized().y > threshold) m_areas[t] = RC_WALKABLE_AREA;
            // Height is left out because every tile spans the world's full height.
            m_footprints[t] = {std::min({pa.x, pb.x, pc.x}), std::min({pa.z, pb.z, pc.z}), std::max({pa.x, pb.x, pc.x}),
                               std::max({pa.z, pb.z, pc.z})};
        }
    }

    // Triangles only give a box its skin, which would leave room to walk
    // inside it: every column the box covers is filled up to its top.
    void fillSolids(const rcConfig& cfg, rcHeightfield& heightfield, BakeContext& context) const {
        for (const NavGeometry::Solid& solid : m_geometry.solids()) {
            const Vec3 low = solid.bounds.min();
            const Vec3 high = solid.bounds.max();
            // The bounding box only narrows down the columns to try. Clamping to the grid leaves
            // an empty range for a box beside the tile: one ending left of it gets x1 below 0
            // while x0 is 0.
            const int x0 = std::max(0, static_cast<int>(std::floor((low.x - cfg.bmin[0]) / cfg.cs)));
            const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((high.x - cfg.bmin[0]) / cfg.cs)));
            const int z0 = std::max(0, static_cast<int>(std::floor((low.z - cfg.bmin[2]) / cfg.cs)));
            const int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((high.z - cfg.bmin[2]) / cfg.cs)));
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    // The line through the cell's centre decides for the whole column.
                    const float px = cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs;
                    const float pz = cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs;
                    float bottom = -std::numeric_limits<float>::infinity();
                    float top = std::numeric_limits<float>::infinity();
                    if (!columnThrough(solid, px, pz, bottom, top) || top < cfg.bmin[1]) continue;
                    // Rounds outwards. With 0.25 cells, a column from 0.6 to 1.1 above the base
                    // fills from 2 to 5.
                    const int lowest = static_cast<int>(std::floor((bottom - cfg.bmin[1]) / cfg.ch));
                    const int highest = static_cast<int>(std::ceil((top - cfg.bmin[1]) / cfg.ch));
                    // Stopping one short of the maximum leaves room for a span at least one cell
                    // high, which the next clamp relies on.
                    const int smin = std::clamp(lowest, 0, RC_SPAN_MAX_HEIGHT - 1);
                    const int smax = std::clamp(highest, smin + 1, RC_SPAN_MAX_HEIGHT);
                    // Where the tops are within walkableClimb cells, merging spans keeps the
                    // higher area value, so this blocked fill does not wipe out the walkable top
                    // face of a box.
                    rcAddSpan(&context, heightfield, x, z, static_cast<unsigned short>(smin),
                              static_cast<unsigned short>(smax), RC_NULL_AREA, cfg.walkableClimb);
                }
        }
    }

    // Where the vertical line through (x, z) enters and leaves the solid.
    static bool columnThrough(const NavGeometry::Solid& solid, float x, float z, float& bottom, float& top) {
        // Each plane reads n.y * y <= room for the heights y on this line. A plane facing up thus
        // caps the top, and one facing down raises the bottom, since dividing by a negative n.y
        // turns the inequality round. Normal (0, -1, 0) with distance 1 gives room -1 and a bottom
        // of 1.
        for (const Plane& plane : solid.planes) {
            const Vec3 n = plane.normal;
            const float room = -(n.x * x + n.z * z + plane.distance);
            // An upright plane says nothing about height: the line lies wholly on one side of it.
            // Skipping it also avoids dividing by almost zero.
            if (std::fabs(n.y) < 1e-6f) {
                if (room < 0.0f) return false;
                continue;
            }
            const float at = room / n.y;
            if (n.y > 0.0f)
                top = std::min(top, at);
            else
                bottom = std::max(bottom, at);
        }
        // The limits cross when the line misses a tilted box that its bounding box still covers.
        return bottom <= top;
    }

    // Appends three indices and one area per triangle, in step with each other. The bounds include
    // the border, so a triangle near a seam goes to several tiles.
    void selectTriangles(const float* bmin, const float* bmax, std::vector<int>& triangles,
                         std::vector<unsigned char>& areas) const {
        const std::vector<int>& idx = m_geometry.indices();
        for (std::size_t t = 0; t < m_footprints.size(); ++t) {
            const Footprint& f = m_footprints[t];
            if (f.maxX < bmin[0] || f.minX > bmax[0] || f.maxZ < bmin[2] || f.minZ > bmax[2]) continue;
            triangles.insert(triangles.end(), {idx[t * 3], idx[t * 3 + 1], idx[t * 3 + 2]});
            areas.push_back(m_areas[t]);
        }
    }

    struct Footprint {
        float minX, minZ, maxX, maxZ;
    };

    const NavGeometry& m_geometry;
    const NavBuildSettings& m_settings;
    rcConfig m_config{};
    int m_ledgeClimb = 0;
    // This and the footprints are indexed by triangle and filled once by classifyTriangles.
    std::vector<unsigned char> m_areas;
    std::vector<Footprint> m_footprints;
};

} // namespace

NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings, Logger& log) {
    NavBakeResult result;
    // Written as a negated comparison so that NaN is refused too; both values are divisors later.
    if (!(settings.cellSize > 0.0f) || !(settings.cellHeight > 0.0f)) {
        log.write(LogLevel::Error, "Navigation bake: cell size and cell height must be positive");
        return result;
    }
    if (geometry.empty()) return result;

    const Bounds world = geometry.bounds();
    int tileSize = std::max(settings.tileSize, kMinTileSize);
    int tilesX = 1;
    int tilesZ = 1;
    // Doubles the tile size until the grid fits. A world 1000 by 1000 with 0.25 cells and 64-cell
    // tiles needs 63 by 63 tiles, or 12 bits; at 128 cells it is 32 by 32, exactly 10.
    for (;;) {
        const float tileWorld = static_cast<float>(tileSize) * settings.cellSize;
        // A world without extent along an axis still gets one tile.
        tilesX = std::max(1, static_cast<int>(std::ceil(world.size().x / tileWorld)));
        tilesZ = std::max(1, static_cast<int>(std::ceil(world.size().z / tileWorld)));
        if (bitsFor(tilesX * tilesZ) <= kMaxTileBits) break;
        tileSize *= 2; // a very big world gets bigger tiles
    }
    const int tileBits = bitsFor(tilesX * tilesZ);
    // The tile takes whatever bits the grid leaves over: 5 tiles use 3 bits, leaving 19, or 524288
    // polygons.
    const int maxPolys = 1 << (kTileAndPolyBits - tileBits);

    dtNavMeshParams params{};
    const Vec3 origin = world.min();
    // Must be the corner TileBaker::bake measures from, and the tile width must leave out the
    // border, or Detour would look for tiles in the wrong place.
    params.orig[0] = origin.x;
    params.orig[1] = origin.y;
    params.orig[2] = origin.z;
    params.tileWidth = static_cast<float>(tileSize) * settings.cellSize;
    params.tileHeight = params.tileWidth;
    // Rounded up to a power of two, so Detour derives the same number of tile bits. init fails
    // when fewer than 10 bits remain for the salt.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = maxPolys;
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        log.write(LogLevel::Error, "Navigation bake: the navigation mesh could not be set up");
        return result;
    }

    const TileBaker baker(geometry, settings, tileSize);
    std::vector<BakedTile> tiles(static_cast<std::size_t>(tilesX * tilesZ));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        tiles[i].x = static_cast<int>(i) % tilesX;
        tiles[i].z = static_cast<int>(i) / tilesX;
    }
    // The vector keeps its size during the run, so each job can write to its own element through a
    // stable reference.
    WorkerPool(std::max(settings.bakeHelpers, 0)).run(tiles.size(), [&](std::size_t i) {
        baker.build(world, tiles[i]);
    });
    // In tile order, so the mesh and the log come out the same however the tiles were shared out.
    for (BakedTile& tile : tiles) {
        // Comes before the null check, because a tile without data may have messages saying why.
        tile.context.writeTo(log);
        if (!tile.data) continue;
        // A larger index would spill into the tile bits of a polygon reference.
        if (tile.polygons > maxPolys) {
            log.write(LogLevel::Warning,
                      fmt::format("Navigation bake: tile {},{} has {} polygons, more than the {} a tile can hold",
                                  tile.x, tile.z, tile.polygons, maxPolys));
            dtFree(tile.data);
            continue;
        }
        // With this flag the mesh frees the data itself, but only once the tile was accepted;
        // after a failure it is still ours to free.
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(tile.data);
            continue;
        }
        result.polygons += tile.polygons;
    }
    // A mesh without polygons is dropped, so callers need only test the pointer.
    if (result.polygons > 0) result.mesh = std::move(mesh);
    return result;
}

} // namespace engine
