/*
 * Checks the pass in which a controller with ikPass set calls onAnimationIK on the components of
 * its object, once per step here. The components read and set goals through the controller, and
 * the tests compare what they saw with what the controller holds afterwards. A goal lasts for one
 * pass only, so a component has to set it again each time.
 */
#include "AnimFixture.h"

#include <stdexcept>

namespace veradell::test {

using namespace engine;

namespace {

using AnimationIKTest = AnimFixture;

// Like a foot placer: reads the left foot goal, then moves it and sets the look-at.
class FootPlacer : public ComponentOf<FootPlacer> {
public:
    std::vector<int> layers;
    std::vector<Vec3> goalsSeen;
    void onAnimationIK(int layer) override {
        auto& c = *getComponent<AnimationController>();
        layers.push_back(layer);
        // Read before the goal is set below, so the list shows what the pass began with and not
        // this component's own value.
        goalsSeen.push_back(c.getIKPosition(IKGoal::LeftFoot));
        // Above the range on purpose: the test expects the controller to hold it as 1.
        c.setIKPositionWeight(IKGoal::LeftFoot, 2.0f);
        c.setIKPosition(IKGoal::LeftFoot, {0.0f, 5.0f, 0.0f});
        c.setLookAtWeight(0.5f);
        c.setLookAtPosition({1.0f, 2.0f, 3.0f});
    }
};

class Thrower : public ComponentOf<Thrower> {
public:
    void onAnimationIK(int) override { throw std::runtime_error("no ground"); }
};

std::shared_ptr<const AnimatorGraph> idleGraph() {
    AnimatorGraphBuilder b("Idle");
    b.state("Idle", 1.0f).loop();
    return b.build();
}

TEST_F(AnimationIKTest, theIKPassReachesTheObjectsEnabledComponentsAndContainsTheirExceptions) {
    AnimationController& c = controllerWith(idleGraph());
    c.ikPass = true;
    SceneObject& body = c.object();
    // Added ahead of the placer, so the placer's two calls show that an exception does not end the
    // pass for the others.
    body.addComponent<Thrower>();
    auto& placer = body.addComponent<FootPlacer>();
    auto& resting = body.addComponent<FootPlacer>();
    resting.setEnabled(false);
    auto& child = tw->createObject("Hand", &body.transform()).addComponent<FootPlacer>();

    step(2);
    EXPECT_EQ(placer.layers, (std::vector<int>{0, 0}));
    EXPECT_TRUE(resting.layers.empty());
    EXPECT_TRUE(child.layers.empty());
    EXPECT_EQ(tw.log().count("Exception in onAnimationIK of Thrower on 'Character': no ground"), 2u);
    EXPECT_FLOAT_EQ(c.ikGoal(IKGoal::LeftFoot).positionWeight, 1.0f);
    EXPECT_EQ(c.getIKPosition(IKGoal::LeftFoot), Vec3(0.0f, 5.0f, 0.0f));
    EXPECT_FLOAT_EQ(c.lookAtWeight(), 0.5f);
    EXPECT_EQ(c.lookAtPosition(), Vec3(1.0f, 2.0f, 3.0f));

    c.ikPass = false;
    step();
    EXPECT_EQ(placer.layers.size(), 2u);
    // With ikPass on again, it is the disabled controller alone that must keep the pass from
    // running.
    c.ikPass = true;
    c.setEnabled(false);
    step();
    EXPECT_EQ(placer.layers.size(), 2u);
}

TEST_F(AnimationIKTest, aGoalNotSetInThisPassIsWhereItsBoneIs) {
    AnimationController& c = controllerWith(idleGraph());
    c.ikPass = true;
    c.transform().setPosition({10.0f, 0.0f, 0.0f});
    auto& placer = c.object().addComponent<FootPlacer>();
    step();
    EXPECT_EQ(placer.goalsSeen.back(), Vec3(10.0f, 0.0f, 0.0f)) << "no bone: the object's position";

    SceneObject& foot = tw->createObject("LeftFoot", &c.transform());
    foot.transform().setLocalPosition({0.0f, 0.5f, 1.0f});
    c.setBone(HumanBone::LeftFoot, foot.transform());
    EXPECT_EQ(c.boneTransform(HumanBone::LeftFoot), &foot.transform());
    EXPECT_EQ(c.boneTransform(HumanBone::Head), nullptr);
    // Both passes start from the foot's world position, (10, 0, 0) + (0, 0.5, 1), although each of
    // them ends with the goal at (0, 5, 0).
    step(2);
    EXPECT_EQ(placer.goalsSeen[1], Vec3(10.0f, 0.5f, 1.0f));
    EXPECT_EQ(placer.goalsSeen[2], Vec3(10.0f, 0.5f, 1.0f)) << "the goal set last pass is forgotten";

    // A bone set by hand is not kept past its object: the lookup has to give null once the foot is
    // gone.
    tw->destroy(foot);
    step();
    EXPECT_EQ(c.boneTransform(HumanBone::LeftFoot), nullptr);
}

} // namespace
} // namespace veradell::test
