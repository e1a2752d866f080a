/*
 * Drives a character capsule over floors, walls, steps, ramps and ledges and checks where its feet
 * end up, whether it counts as grounded and which velocity it reports. Tests build static boxes
 * through the fixture and then mostly call walk, which alternates a physics step with a
 * simpleMove; at 0.02 s a frame, 50 frames make one second. Other tests queue the moves, which are
 * then carried out inside the step itself, on helper threads if wanted. Tests that loop over cases
 * in one world destroy all root objects and step once before building the next scene.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <cmath>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

class CharacterCapsuleTest : public PhysicsFixture {
protected:
    // Each frame, a simpleMove at the velocity after the frame; counts the moves that ended grounded.
    int walk(CharacterCapsule& capsule, Vec3 velocity, int frames) {
        // The step comes before the move, so the boxes and capsules a test has just created have
        // been through a physics step when the first simpleMove meets them.
        int grounded = 0;
        for (int i = 0; i < frames; ++i) {
            step();
            if (capsule.simpleMove(velocity)) ++grounded;
        }
        return grounded;
    }

    // A slab rising along +z from the floor at z = 1.
    void ramp(float degrees) {
        // The box is placed by its centre, so the centre is worked out from the near edge of the
        // top face, which has to lie at y = 0, z = 1. From there it is 5 m up along the slope and
        // 0.1 m down into the slab: at 30 degrees y = 2.5 - 0.087 = 2.413 and z = 1 + 4.330 + 0.05
        // = 5.38.
        const float a = degrees * math::kDeg2Rad;
        const Quat tilt = Quat::angleAxis(-degrees, Vec3::right());
        box("Ramp", {0.0f, 5.0f * std::sin(a) - 0.1f * std::cos(a), 1.0f + 5.0f * std::cos(a) + 0.1f * std::sin(a)},
            {6.0f, 0.2f, 10.0f}, tilt);
    }
};

TEST_F(CharacterCapsuleTest, walksOnFlatGroundStayingGroundedAndReportsItsVelocity) {
    ground();
    CharacterCapsule& player = capsule("Player", {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(walk(player, {0.0f, 0.0f, 3.0f}, 50), 50);
    const Vec3 feet = player.transform().position();
    EXPECT_NEAR(feet.z, 3.0f, 0.01f);
    EXPECT_NEAR(feet.y, player.skinWidth, 0.01f);

    // The velocity comes from the distance really covered, not from the one asked for: 0.04 m in
    // 0.02 s is 2 m/s along x, while the blocked 0.1 m downwards must not show up as 5 m/s of
    // falling.
    const CollisionFlags flags = player.move({0.04f, -0.1f, 0.02f});
    EXPECT_EQ(flags, CollisionFlags::Below);
    const Vec3 moved = player.transform().position() - feet;
    EXPECT_NEAR(moved.x, 0.04f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 0.01f); // the floor stopped the fall
    const Vec3 expected = moved / kDt;
    EXPECT_NEAR(Vec3::distance(player.velocity(), expected), 0.0f, 1e-3f);
}

// Put inside a slab, the capsule comes out on top; that push is no speed of
// its own, or gravity integrating on its velocity would fling it upwards.
TEST_F(CharacterCapsuleTest, comingOutOfASlabItSankIntoIsNotCountedAsVelocity) {
    ground();
    box("Slab", {0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    CharacterCapsule& player = capsule("Player", {0.0f, 0.2f, 0.0f});
    step();
    player.move({0.0f, -0.01f, 0.0f});
    // The slab's top is at 1 and the feet began at 0.2. Had the 0.8 m push been counted over one
    // step of 0.02 s, the velocity would read about 40 m/s, far above the bound of 1.
    EXPECT_GT(player.transform().position().y, 0.99f);
    EXPECT_LT(player.velocity().length(), 1.0f);
}

TEST_F(CharacterCapsuleTest, aWallStopsItAndItSlidesAlongTheWall) {
    ground();
    box("Wall", {0.0f, 1.5f, 3.0f}, {20.0f, 3.0f, 1.0f}); // face at z = 2.5
    CharacterCapsule& player = capsule("Player", {0.0f, 0.0f, 0.0f});
    bool touchedSide = false;
    for (int i = 0; i < 75; ++i) {
        step();
        // Each axis gets 4 x 0.707 = 2.83 m/s, or 4.24 m in the 75 frames. The wall takes the z
        // part, and more than 3.5 m along x shows that the slide keeps most of the rest.
        player.simpleMove(Vec3(1.0f, 0.0f, 1.0f).normalized() * 4.0f);
        touchedSide = touchedSide || any(player.collisionFlags() & CollisionFlags::Sides);
    }
    const Vec3 feet = player.transform().position();
    EXPECT_TRUE(touchedSide);
    EXPECT_NEAR(feet.z, 2.5f - player.radius - player.skinWidth, 0.02f);
    EXPECT_GT(feet.x, 3.5f);
    EXPECT_TRUE(player.isGrounded());
}

TEST_F(CharacterCapsuleTest, slidesAlongAWallBuiltOfSeparateBlocks) {
    ground();
    for (int i = 0; i < 12; ++i) box("Block", {1.5f, 1.0f, static_cast<float>(i)}, {1.0f, 2.0f, 1.0f}); // face at x = 1
    CharacterCapsule& player = capsule("Player", {0.3f, 0.0f, 0.0f});
    // The blocks meet at z = 0.5, 1.5 and so on, and catching on one of these seams is what would
    // go wrong. Two seconds at 3 m/s make 6 m, so ending beyond 5.5 leaves hardly any room for a
    // snag.
    walk(player, {1.0f, 0.0f, 3.0f}, 100); // pressed into the wall while running along it
    const Vec3 feet = player.transform().position();
    EXPECT_GT(feet.z, 5.5f);
    EXPECT_NEAR(feet.x, 1.0f - player.radius - player.skinWidth, 0.02f);
}

TEST_F(CharacterCapsuleTest, climbsStepsUpToTheStepOffsetOnly) {
    struct Case {
        float stepOffset;
        float height;
        bool climbs;
    };
    const Case cases[] = {{0.3f, 0.25f, true}, {0.3f, 0.28f, true},  {0.3f, 0.32f, false},
                          {0.3f, 0.5f, false}, {0.15f, 0.13f, true}, {0.15f, 0.17f, false}};
    for (const Case c : cases) {
        ground();
        box("Step", {0.0f, c.height * 0.5f, 3.0f}, {10.0f, c.height, 4.0f}); // front at z = 1
        CharacterCapsule& player = capsule("Player", {0.0f, 0.0f, 0.0f});
        player.stepOffset = c.stepOffset;
        // 75 frames at 2 m/s are 3 m. The step reaches from z = 1 to 5, so a capsule that climbs
        // it is still on top at the end.
        walk(player, {0.0f, 0.0f, 2.0f}, 75);
        const Vec3 feet = player.transform().position();
        if (c.climbs) {
            EXPECT_NEAR(feet.y, c.height + player.skinWidth, 0.02f) << c.height;
            EXPECT_GT(feet.z, 2.5f) << c.height;
        } else {
            EXPECT_NEAR(feet.y, player.skinWidth, 0.02f) << c.height;
            EXPECT_GT(feet.z, 0.3f) << c.height;
            // Held where its lower sphere meets the edge of the step.
            const float below = player.radius + player.skinWidth - c.height;
            // Pythagoras on the lower sphere: below is the height of its centre over the edge,
            // reach how far the centre stays in front of it on contact. With radius 0.5 and a step
            // of 0.32, leaving out the skin, below is 0.18 and reach 0.466, so the feet stop by z
            // = 0.534.
            const float reach = std::sqrt(player.radius * player.radius - below * below);
            EXPECT_LT(feet.z, 1.0f - reach + 0.01f) << c.height;
            EXPECT_NEAR(player.velocity().z, 0.0f, 0.05f) << "held still against the step";
        }
        EXPECT_TRUE(player.isGrounded()) << c.height;
        // Each case builds its own ground and capsule, so those of this one must be gone before
        // the next begins; otherwise the old step would stand in the new capsule's way.
        for (SceneObject* root : world.roots()) world.destroy(*root);
        step();
    }
}

TEST_F(CharacterCapsuleTest, walksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float slopeLimit;
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{45.0f, 30.0f, true},  {45.0f, 43.0f, true}, {45.0f, 47.0f, false},
                          {45.0f, 60.0f, false}, {30.0f, 28.0f, true}, {30.0f, 32.0f, false}};
    for (const Case c : cases) {
        ground();
        ramp(c.degrees);
        CharacterCapsule& player = capsule("Player", {0.0f, 0.0f, 0.0f});
        player.slopeLimit = c.slopeLimit;
        // Four metres of walking, three of them past the foot of the ramp. Passing z = 3.5 needs
        // the horizontal speed to be kept on the slope: 2 m/s measured along a 43 degree surface
        // would end near 1 + 3 x 0.731 = 3.19.
        walk(player, {0.0f, 0.0f, 2.0f}, 100);
        const Vec3 feet = player.transform().position();
        if (c.climbs) {
            // On the slope: its height follows the distance walked up it.
            EXPECT_GT(feet.z, 3.5f) << c.degrees;
            // The round bottom touches a slope beside its lowest point, so the feet hang above the
            // surface: for radius 0.5 at 43 degrees by 0.5 / 0.731 - 0.5 = 0.18. The tolerance has
            // to cover that.
            EXPECT_NEAR(feet.y, (feet.z - 1.0f) * std::tan(c.degrees * math::kDeg2Rad), 0.35f) << c.degrees;
        } else {
            EXPECT_LT(feet.y, 0.15f) << c.degrees;
            EXPECT_LT(feet.z, 1.0f) << c.degrees;
        }
        EXPECT_TRUE(player.isGrounded()) << c.degrees;
        for (SceneObject* root : world.roots()) world.destroy(*root);
        step();
    }
}

TEST_F(CharacterCapsuleTest, stepsOntoASlopeWhoseFootIsALip) {
    // The fast case moves half a metre a step, as one long frame would.
    for (const float speed : {3.0f, 25.0f}) {
        ground();
        const float a = 30.0f * math::kDeg2Rad;
        box("Ramp",
            {0.0f, 0.2f + 5.0f * std::sin(a) - 0.1f * std::cos(a), 1.0f + 5.0f * std::cos(a) + 0.1f * std::sin(a)},
            {6.0f, 0.2f, 10.0f}, Quat::angleAxis(-30.0f, Vec3::right())); // its foot 0.2 above the floor at z = 1
        CharacterCapsule& player = capsule("Player", {0.0f, 0.0f, 0.0f});
        // Stops as soon as the capsule is past z = 3, since 150 steps of half a metre would carry
        // the fast one far beyond the ramp's end near z = 9.7. The count is there to end the loop
        // if it gets stuck at the lip.
        for (int i = 0; i < 150 && player.transform().position().z < 3.0f; ++i) {
            step();
            player.simpleMove({0.0f, 0.0f, speed});
        }
        const Vec3 feet = player.transform().position();
        EXPECT_GT(feet.z, 3.0f) << speed;
        EXPECT_NEAR(feet.y, 0.2f + (feet.z - 1.0f) * std::tan(a), 0.35f) << speed;
        for (SceneObject* root : world.roots()) world.destroy(*root);
        step();
    }
}

TEST_F(CharacterCapsuleTest, slidesDownASlopeTooSteepToStandOn) {
    ground();
    ramp(60.0f);
    CharacterCapsule& player = capsule("Player", {0.0f, 2.2f, 2.5f});
    // No velocity is asked for, so whatever brings the capsule down to the foot of the ramp comes
    // from simpleMove itself.
    walk(player, Vec3::zero(), 100);
    const Vec3 feet = player.transform().position();
    EXPECT_LT(feet.y, 0.15f);
    EXPECT_LT(feet.z, 1.0f);
}

TEST_F(CharacterCapsuleTest, walkingOffALedgeLeavesTheGroundAndFalls) {
    ground();
    box("Ledge", {0.0f, 1.0f, -4.0f}, {6.0f, 2.0f, 10.0f}); // top at 2, edge at z = 1
    CharacterCapsule& player = capsule("Player", {0.0f, 2.0f, -2.0f});
    EXPECT_EQ(walk(player, {0.0f, 0.0f, 2.0f}, 60), 60); // to z = 0.4, short of the edge at z = 1
    // The edge is 0.6 m away, 15 frames at 0.04 m each, so the capsule leaves it well within these
    // 50 and some of them must end in the air. The 50 after that give it time to land.
    const int grounded = walk(player, {0.0f, 0.0f, 2.0f}, 50);
    EXPECT_LT(grounded, 50);
    EXPECT_LT(player.transform().position().y, 1.5f);
    walk(player, {0.0f, 0.0f, 2.0f}, 50);
    EXPECT_TRUE(player.isGrounded());
    EXPECT_NEAR(player.transform().position().y, player.skinWidth, 0.02f);
}

// A capsule (radius 0.5) standing at x on a floor 1 m thick, by or in a box
// over x = 0..4 (before its turn about the vertical through x = 2) whose top
// is at 2.5. The way out of the box along the floor is the shortest while
// the capsule's core is outside it; once the core is in, the capsule goes up
// onto the top, never out through the floor.
TEST_F(CharacterCapsuleTest, aCapsulePlacedInsideASolidGoesUpOntoItAndNeverOutOfTheWorld) {
    struct Case {
        const char* what;
        float x;
        Vec3 boxSize;
        float boxTurn;
        float feetY;
        float feetX;
    };
    // In the first case the feet end at -0.5, the side at x = 0 less the radius. In the narrow box
    // the way out sideways would be just 0.6 + 0.5 = 1.1 m along z, yet the capsule must rise
    // almost 6 m to the top.
    const Case cases[] = {
        {"overlapping the side, core just outside", -0.05f, {4.0f, 2.5f, 8.0f}, 0.0f, 0.08f, -0.5f},
        {"core just inside the side", 0.05f, {4.0f, 2.5f, 8.0f}, 0.0f, 2.5f, 0.05f},
        {"deep in a wide low box, where down is shortest", 2.0f, {4.0f, 2.5f, 8.0f}, 0.0f, 2.5f, 2.0f},
        {"deep in a narrow tall box", 2.0f, {4.0f, 6.0f, 1.2f}, 0.0f, 6.0f, 2.0f},
        {"deep in a turned box", 2.0f, {4.0f, 2.5f, 8.0f}, 40.0f, 2.5f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box("Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
        box("Block", {2.0f, c.boxSize.y * 0.5f, 0.0f}, c.boxSize, Quat::euler(0.0f, c.boxTurn, 0.0f));
        CharacterCapsule& player = capsule("Player", {c.x, 0.08f, 0.0f});
        step();
        // The lowest height is followed through all the frames, because a capsule that dipped
        // under the floor and came back up would look right at the end.
        float lowest = player.transform().position().y;
        for (int i = 0; i < 50; ++i) {
            player.simpleMove(Vec3::zero());
            step();
            lowest = std::min(lowest, player.transform().position().y);
        }
        const Vec3 feet = player.transform().position();
        EXPECT_GE(lowest, 0.0f);
        EXPECT_NEAR(feet.y, c.feetY, 0.03f);
        EXPECT_NEAR(feet.x, c.feetX, 0.03f);
        EXPECT_TRUE(player.isGrounded());
        for (SceneObject* root : world.roots()) world.destroy(*root);
        step();
    }
}

TEST_F(CharacterCapsuleTest, aQueuedMoveIsMadeInTheStepAndTheLastQueuedVelocityCounts) {
    ground();
    CharacterCapsule& walker = capsule("Walker", {0.0f, 0.0f, 0.0f});
    CharacterCapsule& dropped = capsule("Dropped", {5.0f, 0.0f, 0.0f});
    walk(walker, Vec3::zero(), 5);
    walker.queueSimpleMove({0.0f, 0.0f, 9.0f});
    walker.queueSimpleMove({0.0f, 0.0f, 2.0f});
    dropped.queueSimpleMove({0.0f, 0.0f, 2.0f});
    // Disabled after queueing and before the step, so the waiting move must be dropped rather than
    // carried out.
    dropped.setEnabled(false);
    EXPECT_EQ(walker.transform().position().z, 0.0f) << "nothing moves before the step";
    step();
    // 2 m/s for 0.02 s is 0.04 m. If the first velocity counted it would be 0.18, and if both did
    // 0.22.
    EXPECT_NEAR(walker.transform().position().z, 2.0f * kDt, 1e-4f);
    EXPECT_NEAR(walker.velocity().z, 2.0f, 1e-3f);
    EXPECT_TRUE(walker.isGrounded());
    EXPECT_EQ(dropped.transform().position(), Vec3(5.0f, 0.0f, 0.0f));
    step();
    EXPECT_NEAR(walker.transform().position().z, 2.0f * kDt, 1e-4f) << "a queued move is made once";
}

// Twenty capsules in a ring walk to its middle, where a block stands, and
// jam there against it and each other, queued for every step.
TEST_F(CharacterCapsuleTest, queuedMovesRepeatExactlyWhateverTheNumberOfHelperThreads) {
    // Builds the same scene from nothing, plays it with the given number of helpers and returns
    // the end positions. It clears the world afterwards so that the next run starts alike.
    auto run = [&](int helpers) {
        physics().setMoveHelpers(helpers);
        ground();
        box("Block", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        std::vector<CharacterCapsule*> walkers;
        for (int i = 0; i < 20; ++i) {
            const Quat turn = Quat::euler(0.0f, static_cast<float>(i) * 18.0f, 0.0f);
            walkers.push_back(&capsule("Walker", turn * Vec3(0.0f, 0.0f, 6.0f)));
        }
        std::vector<Vec3> starts;
        for (CharacterCapsule* walker : walkers) starts.push_back(walker->transform().position());
        for (int frame = 0; frame < 150; ++frame) {
            // Half the start vector turned round, 3 m/s towards the middle for a capsule 6 m out.
            // In 3 s that asks for 9 m, so the walkers are still pushing against the block when
            // the run ends.
            for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i]->queueSimpleMove(starts[i] * -0.5f);
            step();
        }
        std::vector<Vec3> ends;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            ends.push_back(walkers[i]->transform().position());
            EXPECT_GT(Vec3::distance(ends.back(), starts[i]), 2.5f) << "reached the crowd round the block";
            EXPECT_TRUE(walkers[i]->isGrounded());
        }
        for (SceneObject* root : world.roots()) world.destroy(*root);
        step();
        return ends;
    };
    const std::vector<Vec3> alone = run(0);
    for (int helpers : {1, 3}) {
        SCOPED_TRACE(helpers);
        const std::vector<Vec3> shared = run(helpers);
        // Compared without a tolerance: a different order of moves in the jam could show up as a
        // tiny difference that a near match would hide.
        for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(shared[i], alone[i]) << i;
    }
}

TEST_F(CharacterCapsuleTest, aDisabledCapsuleNeitherMovesNorBlocks) {
    ground();
    CharacterCapsule& idle = capsule("Idle", {0.0f, 0.0f, 2.0f});
    CharacterCapsule& walker = capsule("Walker", {0.0f, 0.0f, 0.0f});
    idle.setEnabled(false);
    EXPECT_EQ(idle.move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_EQ(idle.transform().position(), Vec3(0.0f, 0.0f, 2.0f));
    RaycastHit hit;
    // The ray runs from z = 5 down to 1 and would meet the capsule standing at z = 2, as the same
    // ray does once it is enabled.
    EXPECT_FALSE(Physics::raycast({0.0f, 1.0f, 5.0f}, Vec3::back(), 4.0f, Layers::kAllLayers, hit));

    walk(walker, {0.0f, 0.0f, 2.0f}, 50);
    EXPECT_GT(walker.transform().position().z, 1.9f);

    idle.setEnabled(true);
    ASSERT_TRUE(Physics::raycast({0.0f, 1.0f, 5.0f}, Vec3::back(), 4.0f, Layers::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &idle);
    // The walker has just passed through to about z = 2, where the other capsule stands, so it
    // first backs off and then walks against it. It should stop two radii and one skin width
    // short.
    walk(walker, {0.0f, 0.0f, -2.0f}, 10); // back away
    walk(walker, {0.0f, 0.0f, 2.0f}, 50);
    EXPECT_NEAR(walker.transform().position().z, 2.0f - 2.0f * walker.radius - walker.skinWidth, 0.02f);
}

} // namespace
} // namespace veradell::test
