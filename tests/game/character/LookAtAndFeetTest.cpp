/*
 * Checks how a humanoid's head follows a target and how its feet settle on the ground. The game
 * components write look-at and foot goals to the animation controller during its IK pass, and most
 * tests read those goals back directly. Tests that also add the IK solver and a pose holder
 * measure the bones themselves, which shows what the weights and limits do to the body. Weights
 * build up frame by frame, so expected values depend on the fixed step and on how many steps have
 * run.
 */
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/input/Input.h"
#include "engine/kits/HumanoidIK.h"
#include "engine/physics/BoxCollider.h"
#include "game/character/HeadIk.h"
#include "game/character/IKFootPlacement.h"
#include "support/HumanoidSkeleton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veradell::test {

using game::HeadIk;
using game::IKFootPlacement;

namespace {

constexpr float kDt = 0.02f;

std::shared_ptr<const AnimatorGraph> humanoidGraph() {
    AnimatorGraphBuilder graph("Humanoid");
    // The defaults stand in for animated curves, as no clip here changes them. They differ, so
    // swapping left and right would show in the weight checks.
    graph.floatParameter("IKLeftFootWeight", 0.7f).floatParameter("IKRightFootWeight", 0.4f).boolParameter("Walk");
    graph.state("Idle", 1.0f).loop();
    return graph.build();
}

// A humanoid facing +z with its controller asking for IK passes.
struct Humanoid {
    explicit Humanoid(World& world) {
        skeleton = HumanoidSkeleton::build(world, "Npc");
        anim = &skeleton.root->addComponent<AnimationController>();
        anim->graph = humanoidGraph();
        // The look-at and foot goals are set in IK passes, so without this flag the tests would
        // find none.
        anim->ikPass = true;
        skeleton.mapBones(*anim);
    }
    HumanoidSkeleton skeleton;
    AnimationController* anim = nullptr;
};

class HeadIkTest : public ::testing::Test {
protected:
    HeadIkTest() : npc(tw.world()) {
        SceneObject& pivot = tw->createObject("Pivot", &npc.skeleton.root->transform());
        pivot.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
        head = &npc.skeleton.root->addComponent<HeadIk>();
        head->avatar = npc.anim;
        head->Pivot = &pivot;
        target = &tw->createObject("Player").transform();
    }

    // Puts the target 2 m away at head height, `degrees` to the NPC's right.
    void targetAt(float degrees) {
        const float radians = degrees * 3.14159265f / 180.0f;
        // Zero degrees is straight ahead on +z and 90 gives (2, 1.6, 0). The height equals the
        // pivot's, so the angle is purely horizontal.
        target->setPosition({2.0f * std::sin(radians), 1.6f, 2.0f * std::cos(radians)});
    }

    TestWorld tw{kDt};
    Humanoid npc;
    HeadIk* head = nullptr;
    Transform* target = nullptr;
};

TEST_F(HeadIkTest, theWeightRisesSmoothlyOnlyForATargetWithinAbout81DegreesOfTheFront) {
    const struct {
        float degrees;
        bool looks;
    } cases[] = {{0.0f, true}, {80.0f, true}, {-80.0f, true}, {82.0f, false}, {-82.0f, false}, {180.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // A step without a target brings the weight back to 0, so each case starts its rise afresh
        // and doesn't inherit the last one's weight.
        head->lookAtObj = nullptr;
        tw.step();
        targetAt(c.degrees);
        head->lookAtObj = target;
        tw.step();
        // Each step closes 2.5 * 0.02 = 0.05 of the gap to 1: the weight is 0.05 after one step
        // and 0.05 + 0.95 * 0.05 = 0.0975 after two.
        const float first = 2.5f * kDt;
        EXPECT_NEAR(head->lookAtWeight, c.looks ? first : 0.0f, 1e-6f);
        tw.step();
        EXPECT_NEAR(head->lookAtWeight, c.looks ? first + (1.0f - first) * first : 0.0f, 1e-6f);
    }
}

TEST_F(HeadIkTest, aTargetWalkingRoundToTheFrontIsLookedAtAndClearingItStopsTheLookAtOnce) {
    targetAt(180.0f);
    head->lookAtObj = target;
    head->headCorrection = 0.2f;
    tw.step(10);
    EXPECT_EQ(head->lookAtWeight, 0.0f) << "no twisting the head backwards";
    targetAt(30.0f);
    // After 60 steps the remaining gap is 0.95 to the power of 60, about 0.05, so the weight is
    // near 0.95.
    tw.step(60);
    EXPECT_GT(head->lookAtWeight, 0.9f);
    EXPECT_FLOAT_EQ(npc.anim->lookAtWeight(), head->lookAtWeight);
    ASSERT_TRUE(npc.anim->lookAtPosition());
    EXPECT_EQ(*npc.anim->lookAtPosition(), target->position() + Vec3(0.0f, 0.2f, 0.0f));

    head->lookAtObj = nullptr;
    tw.step();
    // Losing the target drops the weight to exactly 0 in one step, with no fade like the rise.
    EXPECT_EQ(head->lookAtWeight, 0.0f);
    EXPECT_EQ(npc.anim->lookAtWeight(), 0.0f);
}

TEST_F(HeadIkTest, theHeadBoneTurnsToATargetWithinItsLimitAndStopsAtTheLimitBeyond) {
    npc.skeleton.root->addComponent<PoseHolder>().holdCurrent(npc.skeleton.bone(HumanBone::Hips));
    npc.skeleton.root->addComponent<HumanoidIK>().maxHeadAngle = 60.0f;
    head->lookAtObj = target;
    // Targets at 61 and 75 degrees are still looked at, but the head stops at 60. At 100 degrees
    // the target is outside the range that is looked at, so the head returns to the front. That
    // case follows one turned to -60, so its 0 shows a real return.
    const struct {
        float degrees;
        float turned; // the head's turn from the body's forward once settled
    } cases[] = {{30.0f, 30.0f}, {59.0f, 59.0f}, {61.0f, 60.0f}, {75.0f, 60.0f}, {-75.0f, -60.0f}, {100.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        targetAt(c.degrees);
        tw.step(200);
        const Vec3 face = npc.skeleton.bone(HumanBone::Head).forward();
        EXPECT_NEAR(Vec3::signedAngle(Vec3::forward(), face, Vec3::up()), c.turned, 0.5f);
    }
}

class IKFootPlacementTest : public ::testing::Test {
protected:
    IKFootPlacementTest() : body(tw.world()) {
        ground("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
        feet = &body.skeleton.root->addComponent<IKFootPlacement>();
        feet->DistanceToGround = 0.1f;
    }

    SceneObject& ground(const std::string& name, Vec3 centre, Vec3 size, Quat rotation = Quat::identity(),
                        const std::string& tag = "Walkable") {
        SceneObject& object = tw->createObject(name);
        object.setTag(tag);
        object.transform().setPositionAndRotation(centre, rotation);
        object.addComponent<BoxCollider>().size = size;
        return object;
    }

    // A block under the left foot only, its top at `top`.
    SceneObject& stepUnderLeftFoot(float top, const std::string& tag = "Walkable") {
        // The block covers x from -0.55 to -0.05, which takes in the left foot at -0.1 and leaves
        // the right one over the floor. Centring it at half its height rests its base on y = 0.
        return ground("Step", {-0.3f, top * 0.5f, 0.0f}, {0.5f, top, 1.0f}, Quat::identity(), tag);
    }

    const IKGoalState& left() const { return body.anim->ikGoal(IKGoal::LeftFoot); }
    Vec3 leftGoal() const { return body.anim->getIKPosition(IKGoal::LeftFoot); }
    Vec3 rightGoal() const { return body.anim->getIKPosition(IKGoal::RightFoot); }

    // The world must be declared before the humanoid: members are initialised in declaration
    // order, and the body is built inside this world.
    TestWorld tw{kDt};
    Humanoid body;
    IKFootPlacement* feet = nullptr;
};

TEST_F(IKFootPlacementTest, theFeetSettleOnTheStepAndTheFloorWithTheCurvesWeights) {
    stepUnderLeftFoot(0.3f);
    tw.step(2);
    // The fixture never assigns the controller, so the component has to find it on its own object.
    EXPECT_EQ(feet->anim.get(), body.anim);
    EXPECT_NEAR(leftGoal().y, 0.3f + 0.1f, 1e-4f) << "raised to the step's top";
    EXPECT_NEAR(leftGoal().x, -0.1f, 1e-4f);
    EXPECT_NEAR(rightGoal().y, 0.1f, 1e-4f) << "on the floor";
    EXPECT_FLOAT_EQ(left().positionWeight, 0.7f);
    EXPECT_FLOAT_EQ(left().rotationWeight, 0.7f);
    EXPECT_FLOAT_EQ(body.anim->ikGoal(IKGoal::RightFoot).positionWeight, 0.4f);
    ASSERT_TRUE(left().rotation);
    EXPECT_NEAR(Vec3::distance(*left().rotation * Vec3::forward(), Vec3::forward()), 0.0f, 1e-4f);
}

TEST_F(IKFootPlacementTest, theLegBendsSoTheFootBoneReachesTheStepByTheWeight) {
    body.skeleton.root->addComponent<PoseHolder>().holdCurrent(body.skeleton.bone(HumanBone::Hips));
    body.skeleton.root->addComponent<HumanoidIK>();
    stepUnderLeftFoot(0.3f);
    tw.step(3);
    const HumanoidSkeleton& s = body.skeleton;
    // The weight blends from the posed ankle height to the goal: 0.08 + 0.32 * 0.7 = 0.304 on the
    // step, and 0.08 + 0.02 * 0.4 = 0.088 on the floor.
    EXPECT_NEAR(s.position(HumanBone::LeftFoot).y, 0.08f + (0.4f - 0.08f) * 0.7f, 1e-3f) << "weight 0.7";
    EXPECT_NEAR(s.position(HumanBone::LeftFoot).x, -0.1f, 1e-3f);
    EXPECT_NEAR(s.position(HumanBone::RightFoot).y, 0.08f + (0.1f - 0.08f) * 0.4f, 1e-3f) << "weight 0.4";
    // The thigh and shin must keep their lengths, so the foot rises by bending the knee and not by
    // stretching or shrinking the leg.
    EXPECT_NEAR(Vec3::distance(s.position(HumanBone::LeftUpperLeg), s.position(HumanBone::LeftLowerLeg)), 0.45f, 1e-4f);
    EXPECT_NEAR(Vec3::distance(s.position(HumanBone::LeftLowerLeg), s.position(HumanBone::LeftFoot)), 0.42f, 1e-4f);
    EXPECT_GT(s.position(HumanBone::LeftLowerLeg).z, 0.05f) << "the knee bends forward";
}

TEST_F(IKFootPlacementTest, aStepMoreThanOneUnitAboveTheFootIsMissed) {
    // The foot is at 0.08 and the ray starts 1 unit above it, at 1.08; a
    // ray starting inside the step passes through it to the floor.
    const struct {
        float top;
        float goal;
    } cases[] = {{1.02f, 1.12f}, {1.1f, 0.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        SceneObject& step = stepUnderLeftFoot(c.top);
        tw.step(2);
        EXPECT_NEAR(leftGoal().y, c.goal, 1e-4f);
        tw->destroy(step);
        tw.step();
    }
}

TEST_F(IKFootPlacementTest, groundNotTaggedWalkableLeavesTheFootAlone) {
    // The walkable floor still lies below, but the block is hit first, so the foot gets no goal at
    // all and the query returns the bone's own position.
    stepUnderLeftFoot(0.3f, "Untagged");
    tw.step(2);
    EXPECT_FALSE(left().position);
    EXPECT_EQ(leftGoal(), body.skeleton.position(HumanBone::LeftFoot));
}

TEST_F(IKFootPlacementTest, onASlopeTheFootTurnsToTheSlopeWithTheCharactersForward) {
    // The level floor has to go, or it would cover the lower half of the slope.
    tw->destroy(*tw->find("Floor"));
    ground("Slope", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, Quat::euler(-15.0f, 0.0f, 0.0f));
    tw.step(2);
    ASSERT_TRUE(left().rotation);
    const Vec3 normal = Quat::euler(-15.0f, 0.0f, 0.0f) * Vec3::up();
    EXPECT_NEAR(Vec3::distance(*left().rotation * Vec3::up(), normal), 0.0f, 1e-3f);
    const Vec3 along = *left().rotation * Vec3::forward();
    EXPECT_NEAR(Vec3::dot(along, normal), 0.0f, 1e-4f) << "the sole lies on the slope";
    EXPECT_NEAR(along.x, 0.0f, 1e-4f);
    // On a 15-degree slope the forward direction keeps cos 15, about 0.966, along z; a foot turned
    // backwards would give a negative value.
    EXPECT_GT(along.z, 0.95f);
}

TEST_F(IKFootPlacementTest, spaceTogglesWalk) {
    tw.step();
    tw->system<InputSystem>().pressKey(Key::Space);
    tw.step();
    EXPECT_TRUE(body.anim->getBool("Walk"));
    // The key must be seen released for a step, so that the second press counts as a new one and
    // switches the walk off again.
    tw->system<InputSystem>().releaseKey(Key::Space);
    tw.step();
    tw->system<InputSystem>().pressKey(Key::Space);
    tw.step();
    EXPECT_FALSE(body.anim->getBool("Walk"));
}

} // namespace
} // namespace veradell::test
