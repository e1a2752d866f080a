/*
 * Walks agents over baked box worlds in physics steps of 0.02 s and checks where they end, how
 * fast they go and what they report about their path. Each test lays its boxes, bakes, places
 * agents and sets destinations, in that order, because the mesh only knows the boxes present at
 * the bake. setDestination merely requests a path, which is there after the next step. Tests that
 * run several cases in one world destroy the walker and step once more before the next, so that
 * agents do not meet.
 */
#include "NavFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// Slack for counting as arrived, used both for measured distances and for the agent's own
// remaining distance.
constexpr float kArrival = 0.1f;

class NavAgentTest : public NavFixture {
protected:
    // A 20 x 20 floor split along x = 0 by a wall 0.4 thick with a gap at z 3..5.
    void wallWithGap() {
        // Lays boxes only, so bake() must follow. A straight line along z = 0 runs into the wall,
        // which forces a detour through the gap.
        floor(-10, 10, -10, 10);
        block(-0.2f, 0.2f, -10, 3);
        block(-0.2f, 0.2f, 5, 10);
    }

    // Steps until the agent has stood still for a while or time runs out.
    void walk(NavAgent& walker, int maxSteps, const std::function<void(Vec3, Vec3)>& eachStep = {}) {
        // Counts steps in a row; 25 of them are half a second, so a brief pause on the way does
        // not end the walk.
        int still = 0;
        for (int i = 0; i < maxSteps && still < 25; ++i) {
            const Vec3 before = walker.transform().position();
            steps(1);
            const Vec3 after = walker.transform().position();
            // The callback may be left out, and calling an empty std::function would throw.
            if (eachStep) eachStep(before, after);
            // A path is required as well as a low speed, since an agent still waiting for its path
            // is also at rest. Any moving step sets the count back to zero.
            still = walker.hasPath() && walker.velocity().length() < 0.01f ? still + 1 : 0;
        }
    }
};

struct RouteCase {
    const char* what;
    int tileSize;
    float stoppingDistance;
};

TEST_F(NavAgentTest, goesThroughTheGapAndStopsAtItsStoppingDistance) {
    const RouteCase cases[] = {
        {"one tile, stop on the spot", 128, 0.0f},
        {"one tile, stop short", 128, 1.5f},
        {"many small tiles", 16, 0.0f},
    };
    wallWithGap();
    const Vec3 target(5, 0, 0);
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The bake reads the tile size, so it has to be set first; the boxes stay the same for all
        // cases.
        nav.settings.tileSize = c.tileSize;
        bake();
        NavAgent& walker = agent({-5, 0, 0});
        walker.stoppingDistance = c.stoppingDistance;
        ASSERT_TRUE(walker.setDestination(target));

        std::vector<float> crossings;
        walk(walker, 1000, [&](Vec3 before, Vec3 after) {
            // A change of sign in x means that the wall line was crossed during this step, and
            // also that the divisor below is not zero. The crossing is interpolated: from x =
            // -0.03, z = 4.00 to x = 0.04, z = 4.07 the fraction is 0.03 / 0.07, which gives z =
            // 4.03.
            if ((before.x < 0) != (after.x < 0))
                crossings.push_back(before.z + (after.z - before.z) * (-before.x / (after.x - before.x)));
        });

        const Vec3 end = walker.transform().position();
        EXPECT_NEAR(flatDistance(end, target), c.stoppingDistance, kArrival);
        EXPECT_NEAR(end.y, 0.0f, 0.1f);
        EXPECT_LT(walker.velocity().length(), 0.01f);
        EXPECT_LT(walker.remainingDistance(), c.stoppingDistance + kArrival);
        // An agent that wavered back through the gap would cross three times. Stopping here on
        // failure also guards the index below.
        ASSERT_EQ(crossings.size(), 1u);
        // The agent's centre must keep 0.35 from both edges of the gap, that is, between z = 3.35
        // and 4.65.
        EXPECT_GT(crossings[0], 3.0f + 0.35f);
        EXPECT_LT(crossings[0], 5.0f - 0.35f);
        world->destroy(walker.object());
        steps(1);
    }
}

TEST_F(NavAgentTest, remainingDistanceFollowsThePathDownToZero) {
    wallWithGap();
    bake();
    NavAgent& walker = agent({-5, 0, 0});
    ASSERT_TRUE(walker.setDestination({5, 0, 0}));
    EXPECT_TRUE(walker.pathPending());
    EXPECT_FALSE(walker.hasPath());
    EXPECT_NEAR(walker.remainingDistance(), 10.0f, 0.1f); // straight, while pending
    EXPECT_TRUE(near(walker.destination(), {5, 0, 0}));

    steps(1);
    EXPECT_FALSE(walker.pathPending());
    EXPECT_TRUE(walker.hasPath());
    // Two equal legs by way of the middle of the gap at (0, 4): 2 * 6.40 = 12.8. The tolerance of
    // 0.5 leaves room for a path that bends nearer to an edge.
    const float detour = 2.0f * std::sqrt(5.0f * 5.0f + 4.0f * 4.0f);
    float last = walker.remainingDistance();
    EXPECT_NEAR(last, detour, 0.5f);
    for (int i = 0; i < 60; ++i) {
        steps(10);
        const float now = walker.remainingDistance();
        // Rising by more than a hair would mean that the agent strayed or that the distance was
        // measured along another route.
        EXPECT_LE(now, last + 0.01f) << "after " << (i + 1) * 10 << " more steps";
        last = now;
    }
    EXPECT_LT(last, kArrival);
}

TEST_F(NavAgentTest, anUnreachableDestinationLeadsToTheNearestPointAndStops) {
    floor(-10, 0, -5, 5);
    floor(4, 10, -5, 5); // across a 4 m drop-off gap
    bake();
    NavAgent& walker = agent({-6, 0, 1});
    // This succeeds because the target itself lies on the mesh; that no route leads there only
    // shows in where the path ends.
    ASSERT_TRUE(walker.setDestination({7, 0, 1}));
    float furthest = -100.0f;
    walk(walker, 600, [&](Vec3, Vec3 after) { furthest = std::max(furthest, after.x); });

    const Vec3 end = walker.transform().position();
    // The furthest point of the whole walk is checked, so stepping over the edge and coming back
    // would fail too.
    EXPECT_LT(furthest, 0.0f);
    EXPECT_NEAR(end.x, -0.4f, 0.3f); // the edge of the floor, less the agent's radius
    EXPECT_NEAR(end.z, 1.0f, 0.3f);
    EXPECT_LT(walker.velocity().length(), 0.01f);
    EXPECT_TRUE(walker.hasPath());
    // The distance is counted to the end of the partial path, not to the target across the gap.
    EXPECT_LT(walker.remainingDistance(), kArrival);

    EXPECT_FALSE(walker.setDestination({7, 30, 1})) << "nothing walkable near the target";
    // A refused request leaves the earlier destination in place.
    EXPECT_TRUE(near(walker.destination(), {7, 0, 1}));
}

TEST_F(NavAgentTest, walksUpARampJustUnderTheSlopeLimitButNotOneJustOver) {
    struct Case {
        float degrees;
        bool reaches;
    };
    // Both slopes derive from the setting, so the cases stay on either side of the limit if its
    // default changes.
    for (const Case c : {Case{nav.settings.maxSlope - 2.0f, true}, Case{nav.settings.maxSlope + 2.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        // From the floor at x = 0 up to a platform 2 m high.
        const float a = c.degrees * math::kDeg2Rad;
        // Horizontal length of a ramp that rises 2; at 45 degrees it would be 2, with a sloping
        // length of 2 / sin(45) = 2.83.
        const float run = 2.0f / std::tan(a);
        const Quat tilt = Quat::euler(0, 0, c.degrees);
        const Vec3 along = tilt * Vec3::right();
        // Makes sure that this turn lifts the +x end; with the opposite sign the ramp would lead
        // down into the floor.
        ASSERT_GT(along.y, 0.0f);
        // The geometry source reads this same list at each bake, so the last case's ramp must go
        // first.
        boxes.clear();
        floor(-10, 0.5f, -5, 5);
        // The centre is half the sloping length up the ramp and half the thickness below its
        // surface. The top face thus starts at the origin and ends at (run, 2), level with the
        // platform.
        boxes.push_back(
            {along * (1.0f / std::sin(a)) - tilt * Vec3::up() * 0.1f, {2.0f / std::sin(a), 0.2f, 4}, true, tilt});
        block(run, run + 4.0f, -5, 5, 2.0f);
        bake();
        NavAgent& walker = agent({-5, 0, 0});
        const Vec3 target(run + 2.0f, 2.0f, 0);
        ASSERT_TRUE(walker.setDestination(target));
        walk(walker, 1500);
        const Vec3 end = walker.transform().position();
        if (c.reaches) {
            EXPECT_NEAR(flatDistance(end, target), 0.0f, kArrival);
            EXPECT_NEAR(end.y, 2.0f, 0.15f);
        } else {
            // No higher up the ramp than the agent can climb from the floor.
            EXPECT_LT(end.x, 0.5f);
            EXPECT_LT(end.y, nav.settings.maxClimb);
        }
        world->destroy(walker.object());
        steps(1);
    }
}

struct HaltCase {
    const char* what;
    std::function<void(NavAgent&)> halt;
    std::function<void(NavAgent&)> resume;
    // Whether the halt keeps the path. If not, resuming alone must not set the agent off again.
    bool keepsPath;
};

TEST_F(NavAgentTest, stoppedOrDisabledAgentsHalt) {
    const HaltCase cases[] = {
        {"isStopped", [](NavAgent& a) { a.isStopped = true; }, [](NavAgent& a) { a.isStopped = false; }, true},
        {"disabled", [](NavAgent& a) { a.setEnabled(false); }, [](NavAgent& a) { a.setEnabled(true); }, false},
        {"object inactive", [](NavAgent& a) { a.object().setActive(false); },
         [](NavAgent& a) { a.object().setActive(true); }, false},
    };
    floor(-10, 10, -10, 10);
    bake();
    const Vec3 target(8, 0, 0);
    for (const HaltCase& c : cases) {
        SCOPED_TRACE(c.what);
        NavAgent& walker = agent({-8, 0, 0});
        ASSERT_TRUE(walker.setDestination(target));
        steps(50);
        // The agent must be well under way first, or standing still afterwards would prove
        // nothing.
        ASSERT_GT(walker.velocity().length(), 1.0f);

        c.halt(walker);
        steps(50); // a disabled agent stops at once, a stopped one brakes
        const Vec3 halted = walker.transform().position();
        steps(20);
        EXPECT_TRUE(near(walker.transform().position(), halted, 1e-3f));
        EXPECT_LT(walker.velocity().length(), 0.01f);
        EXPECT_EQ(walker.hasPath(), c.keepsPath);
        // Well short of the target at x = 8, so the standstill cannot be mistaken for arrival.
        EXPECT_LT(halted.x, 6.0f);

        c.resume(walker);
        // Eight seconds, ample for the distance left if the path was kept.
        steps(400);
        const float left = flatDistance(walker.transform().position(), target);
        if (c.keepsPath)
            EXPECT_LT(left, kArrival);
        else
            EXPECT_TRUE(near(walker.transform().position(), halted, 1e-3f));
        world->destroy(walker.object());
        steps(1);
    }
}

TEST_F(NavAgentTest, withUpdatePositionOffTheObjectStaysWhileVelocitiesAreWorkedOut) {
    floor(-10, 10, -10, 10);
    bake();
    NavAgent& walker = agent({-5, 0, 0});
    walker.updatePosition = false;
    ASSERT_TRUE(walker.setDestination({5, 0, 5}));
    steps(30);

    EXPECT_TRUE(near(walker.transform().position(), {-5, 0, 0}));
    // From (-5, 0, -0) to (5, 0, 5) the way is 10 along x and 5 along z, hence the ratio of 1 to
    // 0.5.
    const Vec3 heading = Vec3(1, 0, 0.5f).normalized();
    EXPECT_GT(Vec3::dot(walker.velocity().normalized(), heading), 0.95f);
    EXPECT_NEAR(walker.velocity().length(), 3.5f, 0.1f);
    EXPECT_GT(Vec3::dot(walker.desiredVelocity().normalized(), heading), 0.95f);
    // The object has not moved, so the full sqrt(10 * 10 + 5 * 5) = 11.18 is still ahead.
    EXPECT_NEAR(walker.remainingDistance(), std::sqrt(125.0f), 0.2f) << "measured from the object";
}

TEST_F(NavAgentTest, updateRotationTurnsTheObjectTowardsItsHeading) {
    floor(-10, 10, -10, 10);
    bake();
    for (bool turn : {true, false}) {
        SCOPED_TRACE(turn ? "turning" : "not turning");
        NavAgent& walker = agent({0, 0, -5});
        walker.updateRotation = turn;
        ASSERT_TRUE(walker.setDestination({8, 0, -5}));
        // After 1.2 s the agent is still on its way along +x, so its facing is checked while it
        // walks.
        steps(60);
        const Vec3 forward = walker.transform().forward();
        if (turn)
            EXPECT_TRUE(near(forward, {1, 0, 0}, 0.05f));
        else
            EXPECT_TRUE(near(forward, {0, 0, 1}));
        world->destroy(walker.object());
        steps(1);
    }
}

struct MoveCase {
    const char* what;
    Vec3 movedTo;
};

TEST_F(NavAgentTest, startsEachStepFromWhereCodeMovedTheObject) {
    const MoveCase cases[] = {
        {"a small shove", {-4, 0, 0.5f}},
        {"a jump through the wall", {2, 0, -6}},
        {"a jump back to the start side", {-8, 0, -8}},
    };
    wallWithGap();
    bake();
    const Vec3 target(5, 0, -5);
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        NavAgent& walker = agent({-5, 0, 0});
        ASSERT_TRUE(walker.setDestination(target));
        steps(10);
        walker.transform().setPosition(c.movedTo);
        steps(1);
        // One step at 3.5 m/s covers 0.07. An agent that steered from a remembered position would
        // drag the object back and land much further off.
        EXPECT_LT(flatDistance(walker.transform().position(), c.movedTo), 3.5f * 0.02f + 0.01f);
        // The path laid from the old place may now lie across the wall, yet the agent must still
        // find its way to the target.
        walk(walker, 1000);
        EXPECT_LT(flatDistance(walker.transform().position(), target), kArrival);
        world->destroy(walker.object());
        steps(1);
    }
}

// Moves its object a little every physics step, as a capsule would.
class Shover : public ComponentOf<Shover> {
public:
    Vec3 perStep;
    void onPhysicsStep() override { transform().translate(perStep, Space::World); }
};

TEST_F(NavAgentTest, anotherMoverOnTheSameObjectAddsToTheAgent) {
    floor(-10, 10, -10, 10);
    bake();
    NavAgent& still = agent({-5, 0, -5}, "Idle");
    // This agent never gets a destination, yet it must not pin its object: 100 shoves of 0.05
    // carry it 5 m.
    still.object().addComponent<Shover>().perStep = {0, 0, 0.05f};
    NavAgent& walking = agent({-5, 0, 5}, "Walking");
    walking.object().addComponent<Shover>().perStep = {0, 0, -0.02f};
    ASSERT_TRUE(walking.setDestination({5, 0, 5}));
    steps(100);

    EXPECT_NEAR(still.transform().position().z, -5.0f + 100 * 0.05f, 0.06f);
    EXPECT_NEAR(still.transform().position().x, -5.0f, 0.01f);
    const Vec3 end = walking.transform().position();
    EXPECT_GT(end.x, -5.0f + 3.0f) << "the agent walked";
    // The shoves add up to -2 in z while the agent steers back towards z = 5, so only part of that
    // drift is asked for.
    EXPECT_LT(end.z, 5.0f - 0.5f) << "and the shove was kept";
}

TEST_F(NavAgentTest, agentsMeetingHeadOnInAPassageTooNarrowToPassStillGetThrough) {
    floor(-10, 10, -5, 5);
    block(-5, 5, -5, -0.7f); // leaves a passage 1.4 m wide
    block(-5, 5, 0.7f, 5);
    bake();
    NavAgent& east = agent({-8, 0, 0.1f}, "East");
    NavAgent& west = agent({8, 0, -0.1f}, "West");
    ASSERT_TRUE(east.setDestination({8, 0, 0}));
    ASSERT_TRUE(west.setDestination({-8, 0, 0}));
    // A fixed count is used because walk() watches a single agent and would give up once that one
    // stood blocked for 25 steps. Twelve seconds leave time to sort out the meeting on top of the
    // 16 m walk.
    steps(600);
    EXPECT_LT(flatDistance(east.transform().position(), {8, 0, 0}), kArrival);
    EXPECT_LT(flatDistance(west.transform().position(), {-8, 0, 0}), kArrival);
}

TEST_F(NavAgentTest, anAgentOffTheMeshSnapsOnNearbyOrWaitsWithOneWarning) {
    floor(-10, 10, -10, 10);
    bake();
    // Starts 0.8 beyond the floor's edge and 0.3 above it, close enough to be moved onto the mesh.
    // The local name hides the near() helper, hence test::near further down.
    NavAgent& near = agent({10.8f, 0.3f, 0}, "Near");
    NavAgent& far = agent({40, 0, 0}, "Far");
    steps(5);

    EXPECT_TRUE(near.isOnNavMesh());
    const Vec3 snapped = near.transform().position();
    EXPECT_LT(snapped.x, 10.0f - 0.3f);
    EXPECT_NEAR(snapped.y, 0.0f, 0.1f);

    EXPECT_FALSE(far.isOnNavMesh());
    EXPECT_FALSE(far.setDestination({0, 0, 0}));
    EXPECT_TRUE(test::near(far.transform().position(), {40, 0, 0}));
    // Five steps and a refused destination must yield a single warning, not one for each attempt.
    EXPECT_EQ(world.log().count("is off the navigation mesh"), 1u);

    far.transform().setPosition({5, 0, 5});
    // A single step after the move is enough for the waiting agent to find the mesh.
    steps(1);
    EXPECT_TRUE(far.isOnNavMesh());
    EXPECT_TRUE(far.setDestination({0, 0, 0}));
}

} // namespace
} // namespace veradell::test
