/*
 * Tests the path from key frames to a posed skeleton. The lower steps come first: sampling one
 * channel at a time, and turning elapsed seconds into a time within the clip. Then a BoundClip
 * matches tracks to the bones of a Skeleton, reports those it cannot play and writes the rest into
 * a list of bone poses. The last test covers the order, name lookup and world matrices of the
 * Skeleton itself.
 */
#include "BoneRig.h"

#include "engine/anim/BoundClip.h"
#include "engine/anim/ClipSampling.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veradell::test {

using namespace engine;

namespace {

void expectNearVector(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Lets a test check that a sampled rotation is still a unit quaternion.
float length(Quat q) { return std::sqrt(Quat::dot(q, q)); }

TEST(ClipSamplingTest, positionsBlendOrHoldBetweenKeysAndClampOutsideThem) {
    const Channel<Vec3> linear = positions({0.5f, 1.5f, 2.5f}, {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}});
    // Same keys in both channels, so each row shows the two modes side by side. At 1.49, just
    // before the key at 1.5, the linear value is 0.99 * 2 = 1.98 while the step value is still 0.
    Channel<Vec3> step = linear;
    step.interpolation = Interpolation::Step;
    // One cursor through the rows: they go forward and back, as a looping
    // clip and a restarted one do.
    const struct {
        float time;
        Vec3 linear;
        Vec3 step;
    } cases[] = {
        {-1.0f, {0, 0, 0}, {0, 0, 0}},     {0.5f, {0, 0, 0}, {0, 0, 0}},  {1.0f, {1, 0, 0}, {0, 0, 0}},
        {1.49f, {1.98f, 0, 0}, {0, 0, 0}}, {1.5f, {2, 0, 0}, {2, 0, 0}},  {2.0f, {2, 2, 0}, {2, 0, 0}},
        {2.49f, {2, 3.96f, 0}, {2, 0, 0}}, {2.5f, {2, 4, 0}, {2, 4, 0}},  {9.0f, {2, 4, 0}, {2, 4, 0}},
        {0.75f, {0.5f, 0, 0}, {0, 0, 0}},  {2.25f, {2, 3, 0}, {2, 0, 0}}, {0.51f, {0.02f, 0, 0}, {0, 0, 0}},
    };
    // Each channel has its own cursor, kept from row to row. The jump back from 9.0 to 0.75 checks
    // that an earlier position does not spoil a later sample.
    KeyCursor linearCursor = 0;
    KeyCursor stepCursor = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        expectNearVector(sampleChannel(linear, c.time, linearCursor), c.linear);
        expectNearVector(sampleChannel(step, c.time, stepCursor), c.step);
    }
    // Far beyond the three keys. The sample must still be right: 1.0 is halfway from 0.5 to 1.5,
    // which gives x = 1.
    KeyCursor stale = 99;
    expectNearVector(sampleChannel(linear, 1.0f, stale), {1, 0, 0});
}

TEST(ClipSamplingTest, rotationsSlerpOnTheShorterArcAndStayUnit) {
    const Quat none = Quat::identity();
    const Quat quarter = Quat::angleAxis(90.0f, Vec3::up());
    // A quaternion and its negative are the same rotation, but blending towards the negative
    // without a change of sign would take the long way round, to -135 degrees at the midpoint
    // instead of 45.
    const Quat flipped{-quarter.x, -quarter.y, -quarter.z, -quarter.w}; // the same turn
    const struct {
        const char* label;
        Quat to;
        float time;
        float degreesAboutUp;
    } cases[] = {
        {"midpoint of 0 and 90", quarter, 0.5f, 45.0f},
        {"a quarter of the way", quarter, 0.25f, 22.5f},
        {"the same turn negated", flipped, 0.5f, 45.0f},
        {"270 is -90 the short way", Quat::angleAxis(270.0f, Vec3::up()), 0.5f, -45.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row makes its own channel, so it starts with its own cursor.
        KeyCursor cursor = 0;
        const Quat sampled = sampleChannel(rotations({0.0f, 1.0f}, {none, c.to}), c.time, cursor);
        EXPECT_NEAR(length(sampled), 1.0f, 1e-6f);
        EXPECT_LT(Quat::angle(sampled, Quat::angleAxis(c.degreesAboutUp, Vec3::up())), 0.01f);
    }
}

TEST(ClipSamplingTest, aLoopingClipWrapsAndAnotherStopsAtItsEnd) {
    AnimationClip clip;
    clip.length = 2.0f;
    // The `loop` argument decides, not the clip's own flag: one clip serves both kinds of row.
    // With a length of 2, 7.25 s is three full rounds and 1.25 s. A looping clip is back at 0 at
    // exactly 2.0, while the other stays at its end.
    const struct {
        bool loop;
        double seconds;
        float time;
    } cases[] = {
        {true, 0.5, 0.5f},   {true, 1.999, 1.999f},  {true, 2.0, 0.0f},    {true, 2.5, 0.5f},
        {true, 7.25, 1.25f}, {false, 1.999, 1.999f}, {false, 2.001, 2.0f}, {false, 9.0, 2.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(clipTime(clip, c.seconds, c.loop), c.time, 1e-6f) << c.seconds << (c.loop ? " looping" : " once");
    }
    // A clip without length has no round to take a remainder of, so its time must come out as 0
    // and not as NaN.
    clip.length = 0.0f;
    EXPECT_EQ(clipTime(clip, 3.0, true), 0.0f);
}

TEST(ClipSamplingTest, aBoundClipMovesItsBonesByIndexAndLeavesOutWhatItCannotPlay) {
    TestWorld tw;
    Transform& root = tw->createObject("Character").transform();
    buildRig(tw.world(), root);
    Skeleton skeleton(root);
    // The key times fall from 1.0 to 0.5, which rules out the position channel only. The rotation
    // given to the same track next is valid and must still play.
    BoneTrack bad = positionTrack("Chest", positions({1.0f, 0.5f}, {{0, 0, 0}, {1, 1, 1}}));
    bad.rotation = rotations({0.0f}, {Quat::angleAxis(30.0f, Vec3::right())});
    const auto clip =
        makeClip("Wave", 1.0f, false,
                 {rotationTrack("LeftUpperArm",
                                rotations({0.0f, 1.0f}, {Quat::identity(), Quat::angleAxis(90.0f, Vec3::forward())})),
                  positionTrack("Tail", positions({0.0f}, {{0, 0, 0}})), bad});
    std::vector<std::string> problems;
    BoundClip bound(clip, skeleton, problems);
    // Problems come in the order of the tracks, 'Tail' before 'Chest'. The count is fatal because
    // both entries are read by index.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "clip 'Wave', bone 'Tail': no such bone under the animated object");
    EXPECT_EQ(problems[1], "clip 'Wave', bone 'Chest': position keys must have rising finite times and one value each");

    // Sampling overwrites just the channels it can play, so the pose has to start from the rest
    // pose. That is why the chest keeps its position (0, 1, 0) below although its rotation
    // changes.
    std::vector<BonePose> pose = skeleton.restPose();
    bound.sample(0.5, false, pose);
    const auto arm = static_cast<std::size_t>(skeleton.boneIndex("LeftUpperArm"));
    const auto chest = static_cast<std::size_t>(skeleton.boneIndex("Chest"));
    EXPECT_LT(Quat::angle(pose[arm].rotation, Quat::angleAxis(45.0f, Vec3::forward())), 0.01f);
    expectNearVector(pose[arm].position, {-1, 0, 0});
    EXPECT_LT(Quat::angle(pose[chest].rotation, Quat::angleAxis(30.0f, Vec3::right())), 0.01f);
    expectNearVector(pose[chest].position, {0, 1, 0});
    EXPECT_TRUE(skeleton.animated(arm));
    EXPECT_TRUE(skeleton.animated(chest));
    EXPECT_FALSE(skeleton.animated(static_cast<std::size_t>(skeleton.boneIndex("Head"))));
}

TEST(ClipSamplingTest, theSkeletonListsParentsFirstAndFindsTheNearestBoneOfAName) {
    TestWorld tw;
    Transform& root = tw->createObject("Character").transform();
    buildRig(tw.world(), root);
    // A second 'Armature' and 'Hips', one level deeper than those of the rig, make both names
    // ambiguous.
    Transform& outfit = tw->createObject("Outfit", &root).transform();
    Transform& outfitArmature = tw->createObject("Armature", &outfit).transform();
    tw->createObject("Hips", &outfitArmature);
    root.setPosition({10, 0, 0});

    Skeleton skeleton(root);
    // Nine bones of the rig and three of the outfit; the root itself is not a bone, as the search
    // for 'Character' confirms below.
    ASSERT_EQ(skeleton.size(), 12u);
    // With each parent before its children, one forward pass can combine poses. For bone 0 the
    // check also demands a negative parent index.
    for (std::size_t i = 0; i < skeleton.size(); ++i)
        EXPECT_LT(skeleton.parentOf(i), static_cast<int>(i)) << skeleton.nameOf(i);
    const int hips = skeleton.boneIndex("Hips");
    // Two steps up from the rig's hips is the root; from the outfit's hips it would be 'Outfit'.
    EXPECT_EQ(skeleton.bone(static_cast<std::size_t>(hips))->parent()->parent(), &root);
    EXPECT_EQ(findBone(root, "Hips"), skeleton.bone(static_cast<std::size_t>(hips)));
    EXPECT_EQ(findBone(root, "Character"), nullptr);

    std::vector<Mat4> world;
    skeleton.worldMatrices(world);
    const auto hand = static_cast<std::size_t>(skeleton.boneIndex("LeftHand"));
    expectNearVector(world[hand].multiplyPoint3x4(Vec3::zero()), skeleton.bone(hand)->position());
    // Worked out by hand: the root at x = 10 plus the hand's offset of (-2, 3, 0).
    expectNearVector(world[hand].multiplyPoint3x4(Vec3::zero()), {8, 3, 0});
}

} // namespace
} // namespace veradell::test
