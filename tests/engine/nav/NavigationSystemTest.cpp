/*
 * Bakes navigation meshes from lists of boxes and checks what can then be sampled, walked and
 * routed on them. A test fills the fixture's boxes through floor and block, calls bake or lets a
 * scene activation do it, and then asks nav for polygons, nearby points and paths, or steps the
 * world so that agents move. The log tells what a bake did, so repeated bakes are told apart by
 * clearing it or counting its entries. The cache tests add a folder of saved meshes and tell a
 * read from a fresh bake by the log message and the files left there.
 */
#include "../platform/TempFolder.h"
#include "NavFixture.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

using NavigationSystemTest = NavFixture;

TEST_F(NavigationSystemTest, aSceneActivatingBakesTheMeshAndSaysHowBig) {
    floor(-10, 10, -10, 10);
    world->scenes().define("Yard", [](World& w) { w.createObject("Ground"); });
    world->scenes().load("Yard");
    // bake is not called here: this one step after the load is enough for the activation to have
    // built the mesh.
    steps(1);

    ASSERT_TRUE(nav.hasMesh());
    EXPECT_GT(nav.polygonCount(), 0);
    EXPECT_TRUE(
        world.log().containsExactly("Navigation mesh baked: " + std::to_string(nav.polygonCount()) + " polygons"));
}

TEST_F(NavigationSystemTest, withoutWalkableGeometryThereIsNoMeshAndAWarningUnlessNothingNeedsOne) {
    struct Case {
        const char* what;
        bool blockingGeometry;
        bool anAgent;
        LogLevel level;
    };
    // The level depends on whether something hints that a mesh was wanted: blocking boxes or an
    // agent make it a warning, and with neither the same message is mere information.
    const Case cases[] = {
        {"only blocking geometry", true, false, LogLevel::Warning},
        {"an agent and no geometry", false, true, LogLevel::Warning},
        {"nothing at all, as in a menu", false, false, LogLevel::Info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        world.log().clear();
        if (c.blockingGeometry) block(-1, 1, -1, 1, 2.0f, false);
        NavAgent* walker = c.anAgent ? &agent({0, 0, 0}) : nullptr;
        bake();
        EXPECT_FALSE(nav.hasMesh());
        EXPECT_EQ(nav.polygonCount(), 0);
        EXPECT_FALSE(nav.samplePosition({0, 2, 0}, 1.0f));
        ASSERT_EQ(world.log().count("no walkable geometry"), 1u);
        for (const LogEntry& entry : world.log().entries())
            if (entry.message.find("no walkable geometry") != std::string::npos) {
                EXPECT_EQ(entry.level, c.level);
            }
        // The agent has to be gone before the next case, which expects an empty world; left alive
        // it would turn that case's Info into a Warning.
        if (walker) {
            steps(2);
            EXPECT_FALSE(walker->isOnNavMesh());
            EXPECT_FALSE(walker->setDestination({1, 0, 0}));
            world->destroy(walker->object());
            steps(1);
        }
    }
}

struct SurfaceCase {
    const char* what;
    NavBox box;
    Vec3 probe;
    bool walkable;
};

// A 20 x 20 floor plus one more box; probing 0.3 m around a point tells
// whether the mesh covers it.
TEST_F(NavigationSystemTest, theMeshCoversGentleWalkableTopsAndLeavesHolesUnderObstacles) {
    // The limits are bracketed from both sides. Beside the block, whose face is at x = 1, the
    // probe at 1.2 reaches to 1.5 and must find nothing, while the one at 1.8 reaches from 1.5 to
    // 2.1 and must find mesh. The table undersides are at 2.5 and 1.4, and the slope limit lies
    // between 43 and 47 degrees. The first case puts its box 20 m down, out of the way of the
    // floor.
    const SurfaceCase cases[] = {
        {"open floor", {{0, -20, 0}, {1, 1, 1}, true, {}}, {3, 0, 3}, true},
        {"under a block", {{0, 1, 0}, {2, 2.5f, 2}, true, {}}, {0, 0, 0}, false},
        {"beside a block, beyond the radius", {{0, 1, 0}, {2, 2, 2}, true, {}}, {1.8f, 0, 0}, true},
        {"beside a block, within the radius", {{0, 1, 0}, {2, 2, 2}, true, {}}, {1.2f, 0, 0}, false},
        {"top of a walkable block", {{0, 1, 0}, {4, 2, 4}, true, {}}, {0, 2, 0}, true},
        {"top of a blocking-only block", {{0, 1, 0}, {4, 2, 4}, false, {}}, {0, 2, 0}, false},
        {"ramp at 30 degrees", {{0, 1, 0}, {8, 0.2f, 4}, true, Quat::euler(0, 0, 30)}, {0, 1.1f, 0}, true},
        {"ramp just under the slope limit", {{0, 1, 0}, {8, 0.2f, 4}, true, Quat::euler(0, 0, 43)}, {0, 1.1f, 0}, true},
        {"ramp just over the slope limit", {{0, 1, 0}, {8, 0.2f, 4}, true, Quat::euler(0, 0, 47)}, {0, 1.1f, 0}, false},
        {"ramp at 60 degrees", {{0, 1, 0}, {8, 0.2f, 4}, true, Quat::euler(0, 0, 60)}, {0, 1.1f, 0}, false},
        {"under a table high enough to walk below", {{0, 2.6f, 0}, {4, 0.2f, 4}, true, {}}, {0, 0, 0}, true},
        {"under a table too low", {{0, 1.5f, 0}, {4, 0.2f, 4}, true, {}}, {0, 0, 0}, false},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        floor(-10, 10, -10, 10);
        boxes.push_back(c.box);
        bake();
        ASSERT_TRUE(nav.hasMesh());
        const std::optional<Vec3> hit = nav.samplePosition(c.probe, 0.3f);
        EXPECT_EQ(hit.has_value(), c.walkable) << (hit ? testing::PrintToString(*hit) : "none");
        // Sloped ground comes out up to a cell's rise higher, and a little rounding.
        if (hit) {
            // For a box tilted about a horizontal axis, up is the cosine of the tilt, so the root
            // over up is its tangent: at 30 degrees 0.5 / 0.866 = 0.577, a rise of 0.577 cells
            // across one cell. An unturned box gives 0 and leaves just the fixed tolerance.
            const float up = (c.box.rotation * Vec3::up()).y;
            const float rise = nav.settings.cellSize * std::sqrt(1.0f - up * up) / up;
            EXPECT_NEAR(hit->y, c.probe.y, rise + 0.12f);
        }
    }
}

TEST_F(NavigationSystemTest, rebakePicksUpNewGeometryAndAgentsKeepTheirDestinations) {
    floor(-10, 10, -10, 10);
    bake();
    const int open = nav.polygonCount();
    NavAgent& walker = agent({-6, 0, 0});
    ASSERT_TRUE(walker.setDestination({6, 0, 0}));
    steps(5);

    block(-1, 1, -10, 8); // a wall the agent must now go round
    bake();
    // A changed polygon count shows that the old mesh was replaced, and the probe at the origin
    // now lies inside the wall. The destination is not set again after this bake, so arriving at x
    // = 6 proves that it outlived the old mesh.
    EXPECT_NE(nav.polygonCount(), open);
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.3f));
    EXPECT_TRUE(walker.isOnNavMesh());
    float furthestZ = 0.0f;
    for (int i = 0; i < 800; ++i) {
        steps(1);
        // The largest z along the way is kept because the end position cannot tell a detour from a
        // walk straight through: start and goal both have z = 0.
        furthestZ = std::max(furthestZ, walker.transform().position().z);
    }
    EXPECT_LT(flatDistance(walker.transform().position(), {6, 0, 0}), 0.1f);
    EXPECT_GT(furthestZ, 8.0f) << "went round the end of the wall";
    EXPECT_EQ(world.log().count("Navigation mesh baked"), 2u);
}

TEST_F(NavigationSystemTest, crowdGrowsBeyondItsFirstSizeWithoutLosingAgents) {
    floor(-20, 20, -20, 20);
    bake();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        // A grid of ten by ten, 1.5 m apart: i = 37 gives column 7 and row 3, so x = -4.5 and z =
        // -10.5. The last agent stands at -1.5, -1.5, and 20 m further is 18.5, still on the floor
        // that ends at 20.
        NavAgent& a =
            agent({-15.0f + static_cast<float>(i % 10) * 1.5f, 0, -15.0f + static_cast<float>(i / 10) * 1.5f});
        agents.push_back(&a);
    }
    steps(1);
    for (NavAgent* a : agents) {
        ASSERT_TRUE(a->isOnNavMesh());
        ASSERT_TRUE(a->setDestination(a->transform().position() + Vec3(20, 0, 20)));
    }
    steps(600);
    int arrived = 0;
    for (NavAgent* a : agents) arrived += a->remainingDistance() < 1.0f ? 1 : 0;
    // Not all 100 have to arrive, as agents in a crowd may hold each other up near their goals;
    // losing a whole batch when the crowd grows would still fail.
    EXPECT_GT(arrived, 90);
}

// A wall across the floor with a gap at its far end, and a walled-in pocket.
TEST_F(NavigationSystemTest, findPathGoesRoundWallsAndIsEmptyWithoutARoute) {
    floor(-10, 10, -10, 10);
    block(-0.5f, 0.5f, -10, 6); // gap from z = 6 to 10
    block(5, 9, -9, -8.5f);     // pocket walls round x 6..8, z -8.5..-6.5
    block(5, 9, -6.5f, -6);
    block(5, 5.5f, -8.5f, -6.5f);
    block(8.5f, 9, -8.5f, -6.5f);
    bake();
    // Without mesh inside the pocket the empty path further down would prove nothing, since a goal
    // off the mesh could explain it just as well as a missing route.
    ASSERT_TRUE(nav.samplePosition({7, 0, -7.5f}, 0.3f)) << "the pocket has a floor of its own";
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 to;
        bool found;
    };
    const Case cases[] = {
        {"open floor, straight", {-6, 0, -4}, {-3, 0, 3}, true},
        {"round the end of the wall", {-4, 0, 0}, {4, 0, 0}, true},
        {"into the pocket", {-4, 0, 0}, {7, 0, -7.5f}, false},
        {"from off the mesh", {-4, 5, 0}, {4, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec3> path = nav.findPath(c.from, c.to);
        if (!c.found) {
            EXPECT_TRUE(path.empty());
            continue;
        }
        ASSERT_GE(path.size(), 2u);
        EXPECT_LT(flatDistance(path.front(), c.from), 0.1f);
        EXPECT_LT(flatDistance(path.back(), c.to), 0.1f);
        float furthestZ = -10.0f;
        for (const Vec3& corner : path) furthestZ = std::max(furthestZ, corner.z);
        // A start at negative and a goal at positive x have the wall between them, so the corners
        // must reach past its end at z = 6. The other path found stays on one side with nothing in
        // its way, and a straight line has its two ends and no corner between.
        if (c.from.x < 0 && c.to.x > 0) {
            EXPECT_GT(furthestZ, 6.0f) << "went through the gap";
        } else {
            EXPECT_EQ(path.size(), 2u);
        }
    }
}

// Points the fixture's nav at a temporary folder, so that bakes save their meshes there and later
// ones may read them. The base class is built first, so nav already exists when the constructor
// sets its folder.
class NavMeshCacheTest : public NavFixture {
protected:
    NavMeshCacheTest() : cache("navcache") { nav.cacheFolder = cache.path(); }

    // Bakes and tells whether the mesh came from the cache.
    bool bakeFromCache() {
        // The log is emptied first, or the message of an earlier read would make a fresh bake look
        // like a cached one.
        world.log().clear();
        bake();
        EXPECT_TRUE(nav.hasMesh());
        return world.log().contains("Navigation mesh read from the cache");
    }

    // Directory iteration has no fixed order, so taking the first entry is meaningful while the
    // folder holds a single file.
    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(cache.path())) out.push_back(entry.path());
        return out;
    }

    TempFolder cache;
};

TEST_F(NavMeshCacheTest, anUnchangedSceneReadsItsMeshBackAndAChangedOneBakesAgain) {
    floor(-10, 10, -10, 10);
    block(-1, 1, -10, 8);
    EXPECT_FALSE(bakeFromCache());
    const int polygons = nav.polygonCount();
    const std::vector<Vec3> baked = nav.findPath({-4, 0, 0}, {4, 0, 0});
    ASSERT_EQ(files().size(), 1u);

    EXPECT_TRUE(bakeFromCache());
    EXPECT_EQ(nav.polygonCount(), polygons);
    EXPECT_EQ(nav.findPath({-4, 0, 0}, {4, 0, 0}), baked);

    // The floor was added first and is boxes[0], so boxes[1] is the wall.
    boxes[1].size.z += 0.01f; // the wall a centimetre longer
    EXPECT_FALSE(bakeFromCache());
    EXPECT_TRUE(bakeFromCache());
    nav.settings.cellSize = 0.25f;
    EXPECT_FALSE(bakeFromCache());
    // One file for each distinct input: the first scene, the longer wall and the new cell size. A
    // new bake leaves the earlier files in place.
    EXPECT_EQ(files().size(), 3u);
}

// Many small tiles, baked on one thread and on four: the saved meshes match byte for byte.
TEST_F(NavMeshCacheTest, theMeshIsTheSameWhateverTheNumberOfBakeThreads) {
    floor(-30, 30, -30, 30);
    // Twelve walls 1.5 m thick with 3 m between them, their near ends staggered in a cycle of
    // five: i = 4 gives x from -10 to -8.5 and z from -8 to 10.
    for (int i = 0; i < 12; ++i) block(-28.0f + 4.5f * i, -26.5f + 4.5f * i, -20.0f + 3.0f * (i % 5), 10.0f);
    nav.settings.tileSize = 32;
    std::vector<std::string> saved;
    for (int helpers : {0, 3}) {
        nav.settings.bakeHelpers = helpers;
        EXPECT_FALSE(bakeFromCache());
        ASSERT_EQ(files().size(), 1u);
        saved.push_back(TempFolder::read(files().at(0)));
        // With the file gone the next bake finds nothing to read and has to build the mesh itself;
        // it also keeps files().at(0) the file of the current round.
        std::filesystem::remove(files().at(0));
    }
    EXPECT_GT(nav.polygonCount(), 50);
    EXPECT_EQ(saved[0], saved[1]);
}

TEST_F(NavMeshCacheTest, aDamagedFileIsIgnoredAndWrittenAnew) {
    floor(-10, 10, -10, 10);
    block(-1, 1, -10, 8);
    bake();
    const std::filesystem::path file = files().at(0);
    const std::string sound = TempFolder::read(file);
    struct Case {
        const char* what;
        std::string content;
    };
    std::string flipped = sound;
    // Flips a single bit in the middle, which leaves the length as it was, so a check of the size
    // alone would not notice.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    const Case cases[] = {
        {"empty", ""},
        {"one byte short", sound.substr(0, sound.size() - 1)},
        {"one byte too many", sound + "x"},
        {"a byte changed", flipped},
        {"only its header", sound.substr(0, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is a temporary and closes at the end of this statement, so the damaged
        // content is on disk before the bake looks for it. The bake then restores the sound bytes,
        // which the next read and the next case rely on.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        EXPECT_FALSE(bakeFromCache());
        EXPECT_EQ(TempFolder::read(file), sound);
        EXPECT_TRUE(bakeFromCache());
    }
}

} // namespace
} // namespace veradell::test
