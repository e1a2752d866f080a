/*
 * Simulates a small hanging bone chain and checks where it comes to rest, that its bones keep
 * their length, and when it must hold still. The fixture hangs the chain on a head, with the
 * springs on the chain's first bone, and run steps the world frame by frame with an optional check
 * after each, so that a rule broken only in passing is caught too.
 */
#include "engine/kits/SpringBones.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace veradell::test {

namespace {

// A head at (0, 2, 0) with a three-bone chain of 0.2 m bones sticking out
// sideways along +x.
class SpringBonesTest : public ::testing::Test {
protected:
    // The first bone sits exactly on the head and three more follow at 0.2 m each, so the tip
    // starts at (0.6, 2, 0).
    SpringBonesTest() {
        head = &tw->createObject("Head").transform();
        head->setPosition({0.0f, 2.0f, 0.0f});
        Transform* parent = &tw->createObject("Ponytail", head).transform();
        parent->setLocalPosition(Vec3::zero());
        bones.push_back(parent);
        for (int i = 1; i <= 3; ++i) {
            Transform& bone = tw->createObject("Ponytail" + std::to_string(i), parent).transform();
            bone.setLocalPosition({0.2f, 0.0f, 0.0f});
            bones.push_back(&bone);
            parent = &bone;
        }
        springs = &bones[0]->object().addComponent<SpringBones>();
    }

    Vec3 tip() const { return bones.back()->position(); }

    void expectLengthsKept() const {
        for (std::size_t i = 1; i < bones.size(); ++i)
            EXPECT_NEAR(Vec3::distance(bones[i]->position(), bones[i - 1]->position()), 0.2f, 1e-4f) << i;
    }

    // Steps frames for `seconds`, checking `each` after every frame.
    void run(
        float seconds, const std::function<void()>& each = [] {}) {
        // At 60 frames a second, 5 seconds are about 300 frames; the cast drops a partial frame.
        for (int frame = 0; frame < static_cast<int>(seconds / tw.dt); ++frame) {
            tw.step();
            each();
        }
    }

    TestWorld tw{1.0f / 60.0f};
    Transform* head = nullptr;
    std::vector<Transform*> bones;
    SpringBones* springs = nullptr;
};

TEST_F(SpringBonesTest, aLimpChainSettlesHangingStraightDownAndKeepsItsLengths) {
    springs->stiffness = 0.0f;
    run(5.0f, [&] { expectLengthsKept(); });
    // The first bone counts as well: one anchor and three below it.
    EXPECT_EQ(springs->chain().size(), 4u);
    // Three bones of 0.2 m straight down from y = 2.0 end at 1.4.
    EXPECT_NEAR(Vec3::distance(tip(), {0.0f, 1.4f, 0.0f}), 0.0f, 0.02f);
    expectLengthsKept();
}

TEST_F(SpringBonesTest, stiffnessHoldsTheChainTowardsItsRestPose) {
    springs->stiffness = 400.0f;
    run(5.0f);
    const float stiffTip = tip().y;
    EXPECT_GT(stiffTip, 1.8f) << "drooping a little under gravity";
    EXPECT_LT(stiffTip, 2.0f - 1e-3f);
    expectLengthsKept();
}

TEST_F(SpringBonesTest, theChainStaysOutOfACollisionSphere) {
    springs->stiffness = 0.0f;
    SceneObject& shoulder = tw->createObject("Shoulder");
    shoulder.transform().setPosition({0.25f, 1.8f, 0.0f});
    springs->colliders.push_back({&shoulder.transform(), Vec3::zero(), 0.12f});
    // Bones have a thickness, so their centres stay the sphere's radius plus the bone radius away
    // from its centre.
    const float reach = 0.12f + springs->boneRadius;
    float nearest = 10.0f;
    run(5.0f, [&] {
        for (std::size_t i = 1; i < bones.size(); ++i)
            nearest = std::min(nearest, Vec3::distance(bones[i]->position(), shoulder.transform().position()));
    });
    // The smallest distance over all frames is judged from both sides: never deep inside the
    // sphere, yet close enough to prove that the chain touched it.
    EXPECT_GE(nearest, reach - 2e-3f);
    EXPECT_LT(nearest, reach + 0.02f) << "the chain came to rest on the sphere";
    EXPECT_GT(tip().x, 0.1f) << "draped over the sphere, not hanging through it";
    expectLengthsKept();
}

TEST_F(SpringBonesTest, aChainFarFromTheViewPointHoldsStill) {
    // The view point is the main camera's, from the render before.
    SceneObject& eye = tw->createObject("Eye");
    eye.addComponent<Camera>();
    for (const float beyond : {-0.01f, 0.01f}) {
        SCOPED_TRACE(beyond);
        eye.transform().setPosition(bones[0]->position() + Vec3{springs->stillBeyond + beyond, 0.0f, 0.0f});
        // Lets the new eye position take effect before the turn is recorded, since the view point
        // lags by one render.
        tw.step();
        const Quat turn = bones[0]->localRotation();
        run(0.5f);
        // Just inside the limit the bone must have turned, just outside it must match exactly.
        EXPECT_EQ(!(bones[0]->localRotation() == turn), beyond < 0.0f);
    }
}

TEST_F(SpringBonesTest, theChainFollowsItsAnchorAndHoldsStillWhilePaused) {
    springs->stiffness = 0.0f;
    run(4.0f);
    head->setPosition({1.0f, 2.0f, 0.0f});
    run(5.0f);
    EXPECT_NEAR(Vec3::distance(tip(), {1.0f, 1.4f, 0.0f}), 0.0f, 0.02f);

    head->setPosition({3.0f, 2.0f, 0.0f});
    Time::setTimeScale(0.0f);
    // A local position, so it leaves out the head's own move: the first bone follows its parent
    // while the paused simulation changes nothing below it.
    const Vec3 held = bones[1]->localPosition();
    run(0.5f);
    EXPECT_EQ(bones[1]->localPosition(), held);
    EXPECT_EQ(bones[0]->position(), Vec3(3.0f, 2.0f, 0.0f));
}

} // namespace
} // namespace veradell::test
