/*
 * Builds ragdolls on a test humanoid and checks which bones get bodies, how the joints link them,
 * how the mass is shared and how the result behaves in simulation. The builder starts from the
 * skeleton's root and finds bones by object name, so the tests rename objects to make bones go
 * missing. Bodies start kinematic and follow the animated bones until setSimulated hands them to
 * physics, and a second call takes them back.
 */
#include "engine/kits/RagdollBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "support/HumanoidSkeleton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace veradell::test {

namespace {

using B = HumanBone;

// Null when the bone carries no body, which the tests use to tell bare bones from built ones.
RigidBody* bodyOn(const HumanoidSkeleton& s, HumanBone bone) { return s.bone(bone).object().getComponent<RigidBody>(); }
CharacterJoint* jointOn(const HumanoidSkeleton& s, HumanBone bone) {
    return s.bone(bone).object().getComponent<CharacterJoint>();
}

float totalMass(const std::vector<RigidBody*>& bodies) {
    float sum = 0.0f;
    for (auto* body : bodies) sum += body->mass;
    return sum;
}

TEST(RagdollBuilder, givesTheMainBonesKinematicBodiesJoinedToTheNearestBodyAbove) {
    TestWorld tw;
    HumanoidSkeleton s = HumanoidSkeleton::build(tw.world(), "Dummy");
    RagdollBuilder builder;
    builder.totalMass = 70.0f;
    const auto bodies = builder.build(s.root->transform());
    // Hips, chest and head, plus an upper and a lower part for each of the four limbs: 3 + 8 = 11.
    ASSERT_EQ(bodies.size(), 11u);
    EXPECT_EQ(bodies.front(), bodyOn(s, B::Hips));
    EXPECT_NEAR(totalMass(bodies), 70.0f, 1e-3f);
    for (auto* body : bodies) {
        EXPECT_TRUE(body->isKinematic);
        EXPECT_EQ(body->object().layer(), RagdollBuilder::layer());
    }
    EXPECT_EQ(Layers::layerToName(RagdollBuilder::layer()), "Ragdoll");
    // Bones on the ragdoll layer do not collide with one another, so neighbouring shapes that
    // overlap at a joint cannot push each other apart.
    EXPECT_FALSE(Layers::layersCollide(RagdollBuilder::layer(), RagdollBuilder::layer()));
    for (HumanBone bare : {B::Spine, B::Neck, B::LeftShoulder, B::LeftFoot, B::LeftHand, B::RightToes})
        EXPECT_EQ(bodyOn(s, bare), nullptr) << humanBoneName(bare);

    EXPECT_EQ(jointOn(s, B::Hips), nullptr);
    // Bare bones are skipped on the way up: the chest joins the hips past the spine, the head
    // joins the chest past the neck, and the upper arm joins it past the shoulder.
    const struct {
        HumanBone bone;
        HumanBone above;
    } joints[] = {{B::Chest, B::Hips},         {B::Head, B::Chest},
                  {B::LeftUpperArm, B::Chest}, {B::RightLowerArm, B::RightUpperArm},
                  {B::LeftUpperLeg, B::Hips},  {B::RightLowerLeg, B::RightUpperLeg}};
    for (const auto& j : joints) {
        ASSERT_NE(jointOn(s, j.bone), nullptr) << humanBoneName(j.bone);
        EXPECT_EQ(jointOn(s, j.bone)->connectedBody.get(), bodyOn(s, j.above)) << humanBoneName(j.bone);
    }
    const CharacterJoint& knee = *jointOn(s, B::LeftLowerLeg);
    EXPECT_GT(knee.swing1Limit, 45.0f) << "bends about its hinge";
    EXPECT_LT(knee.swing2Limit, 10.0f);
    EXPECT_LT(knee.twistLimit, 10.0f);
    // The absolute value accepts a hinge pointing left or right, as both describe the same line.
    EXPECT_NEAR(std::fabs(Vec3::dot(knee.swingAxis.normalized(), Vec3::right())), 1.0f, 1e-4f) << "a sideways hinge";
    EXPECT_LE(jointOn(s, B::Head)->swing1Limit, 20.0f) << "the neck turns little";

    const auto* shin = s.bone(B::LeftLowerLeg).object().getComponent<CapsuleCollider>();
    ASSERT_NE(shin, nullptr);
    EXPECT_EQ(shin->direction, 1);
    EXPECT_NEAR(shin->height, 0.42f, 1e-4f) << "knee to ankle";
    // Half of the 0.42 height below the knee, so the capsule spans the bone from its own origin
    // down to the ankle.
    EXPECT_NEAR(shin->center.y, -0.21f, 1e-4f);
    const auto* chest = s.bone(B::Chest).object().getComponent<BoxCollider>();
    ASSERT_NE(chest, nullptr);
    EXPECT_NEAR(chest->size.y, 0.4f, 1e-4f) << "spine to neck, no gap above the hips";
    EXPECT_NEAR(chest->center.y, 0.0f, 1e-4f);
    EXPECT_NEAR(chest->size.x, 0.36f, 1e-4f) << "shoulder to shoulder";
}

TEST(RagdollBuilder, leavesOutMissingBonesAndStillSharesTheWholeMass) {
    TestWorld tw;
    HumanoidSkeleton s = HumanoidSkeleton::build(tw.world(), "Dummy");
    // A renamed object no longer counts as that bone for the builder, while the skeleton's own
    // handle still reaches it for the checks below.
    s.bone(B::LeftLowerArm).object().setName("Forearm");
    s.bone(B::Chest).object().setName("UpperChest");
    const auto bodies = RagdollBuilder().build(s.root->transform());
    // The lost forearm takes one body away, but the renamed chest costs none because the spine
    // takes its place: 11 - 1 = 10.
    EXPECT_EQ(bodies.size(), 10u);
    EXPECT_NEAR(totalMass(bodies), 60.0f, 1e-3f);
    EXPECT_EQ(bodyOn(s, B::LeftLowerArm), nullptr);
    ASSERT_NE(bodyOn(s, B::Spine), nullptr) << "the spine stands in for the chest";
    EXPECT_EQ(jointOn(s, B::Head)->connectedBody.get(), bodyOn(s, B::Spine));

    HumanoidSkeleton headless = HumanoidSkeleton::build(tw.world(), "Other");
    headless.bone(B::Hips).object().setName("Pelvis");
    EXPECT_TRUE(RagdollBuilder().build(headless.root->transform()).empty()) << "no hips, no ragdoll";
}

TEST(RagdollBuilder, aSimulatedRagdollKeepsItsMotionAndFallsInOnePiece) {
    TestWorld tw{0.02f};
    SceneObject& floor = tw->createObject("Floor");
    // Half the floor's height of 1 below zero, which puts its top at y = 0.
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
    HumanoidSkeleton s = HumanoidSkeleton::build(tw.world(), "Dummy");
    RagdollBuilder().build(s.root->transform());
    for (int i = 0; i < 10; ++i) {
        s.root->transform().translate({0.04f, 0.0f, 0.0f}); // 2 m/s, as a walk would carry it
        tw.step();
    }
    // Needs the steps before it: the speed the hips keep comes from how far the kinematic bodies
    // were moved in each frame.
    RagdollBuilder::setSimulated(s.root->transform(), true);
    tw.step();
    EXPECT_FALSE(bodyOn(s, B::Hips)->isKinematic);
    EXPECT_NEAR(bodyOn(s, B::Hips)->velocity().x, 2.0f, 0.3f) << "moving on as the animation moved it";

    tw.stepSeconds(3.0f);
    EXPECT_LT(s.position(B::Head).y, 0.5f);
    // The distance between two joined bones should stay at the bone's length; a joint that gave
    // way in the fall would stretch it past the 0.05 tolerance.
    EXPECT_NEAR(Vec3::distance(s.position(B::LeftLowerLeg), s.position(B::LeftUpperLeg)), 0.45f, 0.05f)
        << "the knee holds";
    EXPECT_NEAR(Vec3::distance(s.position(B::Head), s.position(B::Chest)), 0.3f, 0.05f) << "the neck holds";

    RagdollBuilder::setSimulated(s.root->transform(), false);
    EXPECT_TRUE(bodyOn(s, B::Hips)->isKinematic);
}

TEST(RagdollBuilder, theCharactersOwnCapsuleIsNotBlockedByItsBones) {
    TestWorld tw{0.02f};
    HumanoidSkeleton s = HumanoidSkeleton::build(tw.world(), "Dummy");
    auto& capsule = s.root->addComponent<CharacterCapsule>();
    capsule.radius = 0.3f;
    RagdollBuilder().build(s.root->transform());
    // Both skeletons' bones lie on the same ragdoll layer, so the layer alone cannot tell the
    // capsule's own bones from the ones that must block it.
    HumanoidSkeleton other = HumanoidSkeleton::build(tw.world(), "Other", {2.0f, 0.0f, 0.0f});
    RagdollBuilder().build(other.root->transform());
    tw.step(2);
    capsule.move({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(s.root->transform().position().x, 1.0f, 1e-3f) << "through its own bones";
    // Unblocked, this second metre would end at x = 2.0, right inside the other skeleton.
    capsule.move({1.0f, 0.0f, 0.0f});
    EXPECT_LT(s.root->transform().position().x, 1.8f) << "another body's bones block it";
}

} // namespace
} // namespace veradell::test
