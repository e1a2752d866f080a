/*
 * Checks the whole round of a ragdoll: animated, ragdolled, blending back and animated again. Most
 * tests do not wait for physics to drop the body; they switch the ragdoll on, place the hips by
 * hand and switch it off, which gives an exact lying pose to compare with. They then count fixed
 * steps through the blend and look at bone positions, the root's place and heading, and which
 * physics parts are enabled.
 */
#include "RagdollFixture.h"

#include "engine/kits/RagdollBuilder.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/character/RagdollHelper.h"

#include <algorithm>
#include <vector>

namespace veradell::test {

using game::RagdollHelper;
using State = RagdollHelper::RagdollState;

namespace {

class RagdollHelperTest : public RagdollFixture {
protected:
    // The base class has already built the skeleton and its animation controller by the time the
    // helper is added to the same root.
    RagdollHelperTest() {
        floor();
        helper = &skeleton.root->addComponent<RagdollHelper>();
    }

    // Lays the body down by hand, as a ragdoll would leave it: the hips at
    // `hips`, the body pointing along `headward`.
    void lieDown(Vec3 hips, Vec3 headward) {
        // Moving the hips alone is enough, since the other bones hang below them and keep their
        // local pose. The skeleton is built standing, so the rotation that takes up to `headward`
        // lays the whole body along it.
        Transform& bone = skeleton.bone(HumanBone::Hips);
        bone.setPositionAndRotation(hips, Quat::fromToRotation(Vec3::up(), headward));
    }

    // Ragdolls, lies down and ends the ragdoll.
    void knockDownAndEnd(Vec3 hips, Vec3 headward = Vec3::forward()) {
        // The order matters. The first step lets the helper start, and the second runs a frame as
        // a ragdoll. The body is laid down right before the end, with no step between, because
        // ending the ragdoll records where the bones are at that moment.
        tw.step();
        helper->setRagdolled(true);
        tw.step();
        lieDown(hips, headward);
        helper->setRagdolled(false);
    }

    // Drops the height so that only the heading on the ground is compared. A vector pointing
    // straight up or down has no heading and must not be passed.
    Vec3 horizontal(Vec3 v) const { return Vec3(v.x, 0.0f, v.z).normalized(); }

    RagdollHelper* helper = nullptr;
};

TEST_F(RagdollHelperTest, theBlendAmountFallsFromOneToZeroAfterTheRealignment) {
    // The amount stays at 1 for the first 0.05 s and then falls evenly over 0.5 s. At 0.3 s that
    // is 1 - 0.25 / 0.5 = 0.5, at 0.5 s it is 1 - 0.45 / 0.5 = 0.1, and from 0.55 s on it is held
    // at 0.
    helper->ragdollingEndTime = 10.0f;
    const struct {
        float after;
        float amount;
    } cases[] = {{0.0f, 1.0f}, {0.05f, 1.0f}, {0.3f, 0.5f}, {0.5f, 0.1f}, {0.525f, 0.05f}, {0.55f, 0.0f}, {2.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(helper->blendAmount(10.0f + c.after), c.amount, 1e-4f) << c.after;
    helper->ragdollToMecanimBlendTime = 0.0f;
    EXPECT_EQ(helper->blendAmount(10.0f), 0.0f) << "no blend time: the animation takes over at once";
}

TEST_F(RagdollHelperTest, theBonesSitBetweenTheRagdollPoseAndTheAnimationByTheBlendAmount) {
    const Vec3 lyingHips(0.5f, 0.2f, 1.0f);
    knockDownAndEnd(lyingHips);
    EXPECT_EQ(helper->state, State::blendToAnim);
    EXPECT_TRUE(anim->enabled());
    // An exact match is expected, since no step has run since the hips were placed.
    EXPECT_EQ(helper->ragdolledHipPosition, lyingHips);
    // The body was turned as one piece, so the head's rotation also stands for that of the lying
    // hips.
    const Quat lyingHead = skeleton.bone(HumanBone::Head).rotation();

    tw.step(12); // 0.3 s after the end
    // The standing pose has its hips 1 m above the root. The root itself was moved by the
    // realignment, so its present position is used and not the one it started from.
    const Vec3 animatedHips = skeleton.root->transform().position() + Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 hips = skeleton.position(HumanBone::Hips);
    EXPECT_NEAR(Vec3::distance(hips, animatedHips + (lyingHips - animatedHips) * 0.5f), 0.0f, 1e-3f);
    // The body lies a quarter turn away from upright, so at an amount of 0.5 the hips should be
    // tilted by 45 degrees.
    EXPECT_NEAR(Quat::angle(skeleton.bone(HumanBone::Hips).rotation(), Quat::slerp(Quat::identity(), lyingHead, 0.5f)),
                0.0f, 0.1f);
    EXPECT_EQ(helper->state, State::blendToAnim);

    // Step 21 still has an amount of 0.05 and step 22 reaches 0, so these two checks pin the
    // change of state to a single frame.
    tw.step(9); // 0.525 s
    EXPECT_EQ(helper->state, State::blendToAnim);
    tw.step(); // 0.55 s
    EXPECT_EQ(helper->state, State::animated);
    EXPECT_NEAR(Vec3::distance(skeleton.position(HumanBone::Hips), animatedHips), 0.0f, 1e-4f);
    EXPECT_NEAR(Quat::angle(skeleton.bone(HumanBone::Head).rotation(), skeleton.root->transform().rotation()), 0.0f,
                0.1f);
}

// Builds a new rig for each case instead of using the fixture, because the fixture always lays a
// floor at height 0 and the cases need their own ground or none.
TEST(RagdollHelperGround, theRootGoesToTheHighestGroundUnderTheHips) {
    struct Case {
        const char* ground;
        float expected; // NaN: measured straight down from high above
    };
    // With no ground at all the root is expected at height 0. The step box is 0.4 high around a
    // centre at 0.2, so its top is at 0.4; it reaches from x = 2 to x = 4, under the hips at 3,
    // and must win over the floor below it.
    const Case cases[] = {{"slope", NAN}, {"none", 0.0f}, {"sunken", -2.0f}, {"step", 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        RagdollRig rig;
        auto& helper = rig.skeleton.root->addComponent<RagdollHelper>();
        const std::string name = c.ground;
        if (name == "slope")
            rig.box("Slope", {2.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, Quat::euler(0.0f, 0.0f, 20.0f));
        if (name == "sunken") rig.floor(-2.0f);
        if (name == "step") {
            rig.floor();
            rig.box("Step", {3.0f, 0.2f, 0.0f}, {2.0f, 0.4f, 2.0f});
        }
        rig.tw.step(2);
        helper.setRagdolled(true);
        rig.tw.step();
        // The hips are placed 1.5 m up and 3 m to the side, so a root that merely stayed where it
        // was would fail the check on x.
        rig.skeleton.bone(HumanBone::Hips)
            .setPositionAndRotation({3.0f, 1.5f, 0.0f}, Quat::fromToRotation(Vec3::up(), Vec3::right()));
        helper.setRagdolled(false);
        rig.tw.step();
        float expected = c.expected;
        if (std::isnan(expected)) {
            // The slope's height at x = 3 is measured with a ray through the finished world, which
            // spares the test from repeating the geometry of the tilted box.
            RaycastHit hit;
            ASSERT_TRUE(Physics::raycast({3.0f, 20.0f, 0.0f}, Vec3::down(), 40.0f, Layers::kAllLayers, hit));
            expected = hit.point.y;
            EXPECT_LT(expected, 0.5f) << "the slope lies well below the hips";
        }
        const Vec3 root = rig.skeleton.root->transform().position();
        EXPECT_NEAR(root.y, expected, 1e-3f);
        EXPECT_NEAR(root.x, 3.0f, 1e-3f) << "under the ragdoll's hips";
    }
}

TEST_F(RagdollHelperTest, theBodyIsTurnedToPointWhereTheRagdollLay) {
    // The get-up pose lies with its head along +z; the ragdoll lay along +x.
    pose->pose[&skeleton.bone(HumanBone::Hips)].localRotation = Quat::fromToRotation(Vec3::up(), Vec3::forward());
    // The held pose points along +z and the ragdoll along +x, so the two headings differ by a
    // quarter turn and the test fails unless the root is turned.
    knockDownAndEnd({1.0f, 0.3f, 0.0f}, Vec3::right());
    // Thirty steps are 0.75 s, past the 0.55 s that the blend takes, so the bones now show the
    // animation alone.
    tw.step(30);
    ASSERT_EQ(helper->state, State::animated);
    // The midpoint between the feet is used, so the gap between the legs does not skew the
    // heading.
    const Vec3 feet = (skeleton.position(HumanBone::LeftFoot) + skeleton.position(HumanBone::RightFoot)) * 0.5f;
    const Vec3 direction = horizontal(skeleton.position(HumanBone::Head) - feet);
    const Vec3 lay = horizontal(helper->ragdolledHeadPosition - helper->ragdolledFeetPosition);
    EXPECT_GT(lay.x, 0.99f) << "head to toes, the toes sticking out a little";
    EXPECT_NEAR(Vec3::distance(direction, lay), 0.0f, 1e-3f);
}

// Walks through the requests that must change nothing: ending a ragdoll that is not on, and
// starting or ending one during the blend.
TEST_F(RagdollHelperTest, switchingOnlyGoesAroundTheCycle) {
    tw.step();
    helper->setRagdolled(false);
    EXPECT_EQ(helper->state, State::animated) << "ending a ragdoll that never began";
    EXPECT_FALSE(helper->ragdolled());
    helper->setRagdolled(true);
    EXPECT_TRUE(helper->ragdolled());
    EXPECT_FALSE(anim->enabled());
    helper->setRagdolled(false);
    EXPECT_EQ(helper->state, State::blendToAnim);
    // Kept to show that the later call to end the ragdoll does not restart the blend.
    const float ended = helper->ragdollingEndTime;
    helper->setRagdolled(true);
    EXPECT_EQ(helper->state, State::blendToAnim) << "a new ragdoll during the blend is ignored";
    EXPECT_TRUE(anim->enabled());
    // Two steps are 0.05 s, so the blend is still going, but the clock has moved and a rewritten
    // end time would differ.
    tw.step(2);
    helper->setRagdolled(false);
    EXPECT_EQ(helper->ragdollingEndTime, ended);
}

TEST_F(RagdollHelperTest, theBonesTakePartInPhysicsOnlyWhileTheBodyIsARagdoll) {
    skeleton.root->addComponent<CharacterCapsule>();
    RagdollBuilder().build(skeleton.root->transform());
    std::vector<Component*> parts;
    // Parts are gathered only from objects that have a rigid body. The capsule on the root is not
    // among them and is checked on its own.
    for (auto* body : skeleton.root->getComponentsInChildren<RigidBody>(true)) {
        parts.push_back(body);
        for (auto* collider : body->object().getComponents<Collider>()) parts.push_back(collider);
        for (auto* joint : body->object().getComponents<CharacterJoint>()) parts.push_back(joint);
    }
    // Guards the checks below, because all_of is true for an empty list.
    ASSERT_GT(parts.size(), 20u);
    const auto allEnabled = [&](bool on) {
        return std::all_of(parts.begin(), parts.end(), [&](Component* part) { return part->enabled() == on; });
    };
    tw.step();
    EXPECT_TRUE(allEnabled(false)) << "animated";
    EXPECT_TRUE(skeleton.root->getComponent<CharacterCapsule>()->enabled());

    const float hipsBefore = skeleton.bone(HumanBone::Hips).position().y;
    helper->setRagdolled(true);
    EXPECT_TRUE(allEnabled(true)) << "ragdolled";
    tw.stepSeconds(0.5f);
    // Physics moves the body here, not lieDown, so a fall shows that the enabled parts really take
    // part in the simulation.
    EXPECT_LT(skeleton.bone(HumanBone::Hips).position().y, hipsBefore - 0.05f) << "the ragdoll falls";

    helper->setRagdolled(false);
    // Half a second is just inside the 0.55 s blend, and the next 0.1 s goes beyond it. The parts
    // must stay enabled until the state returns to animated.
    tw.stepSeconds(0.5f);
    EXPECT_EQ(helper->state, State::blendToAnim);
    EXPECT_TRUE(allEnabled(true)) << "still blending";
    tw.stepSeconds(0.1f);
    EXPECT_EQ(helper->state, State::animated);
    EXPECT_TRUE(allEnabled(false)) << "animated again";
}

TEST_F(RagdollHelperTest, bodyPartsListTheWholeHierarchyRootFirstAndBonesCanBeHidden) {
    skeleton.root->addComponent<CharacterCapsule>();
    RagdollBuilder().build(skeleton.root->transform());
    tw.step();
    // One entry for each human bone and one for the root, which comes first.
    ASSERT_EQ(helper->bodyParts.size(), kHumanBoneCount + 1);
    EXPECT_EQ(helper->bodyParts[0].transform.get(), &skeleton.root->transform());
    EXPECT_EQ(helper->bodyParts[1].transform.get(), &skeleton.bone(HumanBone::Hips));
    EXPECT_EQ(helper->anim.get(), anim);
    auto bodies = skeleton.root->getComponentsInChildren<RigidBody>();
    ASSERT_FALSE(bodies.empty());
    for (auto* body : bodies) EXPECT_TRUE(body->isKinematic);

    auto colliders = skeleton.root->getComponentsInChildren<Collider>();
    helper->hideBones(true);
    EXPECT_FALSE(colliders[0]->isTrigger) << "the character's own capsule";
    // Starts at 1 because the first collider found is the capsule on the root, which hideBones
    // leaves solid.
    for (std::size_t i = 1; i < colliders.size(); ++i) EXPECT_TRUE(colliders[i]->isTrigger);
    helper->hideBones(false);
    for (auto* collider : colliders) EXPECT_FALSE(collider->isTrigger);
}

} // namespace
} // namespace veradell::test
