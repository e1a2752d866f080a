/*
 * Checks what carrying looks like and how a two-handed box is taken and let go. The first part
 * sets the animator's carry flags by hand and reads which clip the pose component plays and the
 * weight of its two layers. The second part lays boxes near the player and presses the pick-up
 * key, then looks at the box, its physics settings and the player's state. Both build on the
 * shared scene, whose player and hub are ready before these fixtures add anything.
 */
#include "game/interaction/ActionsWorld.h"
#include "game/interaction/CarryPose.h"
#include "game/interaction/TwoHandedItem.h"

namespace veradell::test {
namespace {

using game::CarryPose;
using game::TwoHandedItem;

std::shared_ptr<const AnimationClip> animationClip(const char* name, float length) {
    auto made = std::make_shared<AnimationClip>();
    made->name = name;
    made->length = length;
    return made;
}

class CarryWorld : public ActionsWorld {
protected:
    CarryWorld() {
        pose = &player->addComponent<CarryPose>();
        pose->animator = actions->animator;
        pose->grab = animationClip("Grab", 1.0f);
        pose->umbrella = animationClip("Umbrella", 1.0f);
        pose->lamp = animationClip("Lamp", 1.0f);
        pose->punch = animationClip("Punch", 0.6f);
        // The pose component needs this step to start before its layers are looked up by name.
        tw.step();
        carry = actions->animator->findLayer(CarryPose::kCarryLayer);
        upper = actions->animator->findLayer(CarryPose::kUpperBodyLayer);
    }

    float weight(int layer) { return actions->animator->layerWeight(layer); }

    CarryPose* pose = nullptr;
    // Stays negative if the layer is not found, which the first test asserts against before it
    // reads any weight.
    int carry = -1;
    int upper = -1;
};

TEST_F(CarryWorld, theArmTakesThePoseOfWhatIsHeldAndTheSwingCoversItForItsLength) {
    ASSERT_GE(carry, 0);
    ASSERT_GE(upper, 0);
    EXPECT_EQ(weight(carry), 0.0f);
    // The flags add up as they would in play, and the more specific one decides: lamp over
    // umbrella, umbrella over plain grab. The empty case comes last and leaves the arm free before
    // the swing.
    const struct {
        std::vector<const char*> bools;
        const char* pose;
    } cases[] = {{{"GrabSingleItem"}, "Grab"},
                 {{"GrabSingleItem", "Umbrella"}, "Umbrella"},
                 {{"GrabSingleItem", "Umbrella", "Lamp"}, "Lamp"},
                 {{}, nullptr}};
    for (const auto& c : cases) {
        for (const char* name : {"GrabSingleItem", "Umbrella", "Lamp"}) actions->animator->setBool(name, false);
        for (const char* name : c.bools) actions->animator->setBool(name, true);
        tw.step();
        const char* playing = pose->armPose() ? pose->armPose()->name.c_str() : nullptr;
        EXPECT_STREQ(playing, c.pose) << c.bools.size();
        EXPECT_EQ(weight(carry), c.pose ? 1.0f : 0.0f) << c.bools.size();
    }

    actions->animator->setTrigger("Punch");
    tw.step();
    EXPECT_FALSE(actions->animator->getBool("Punch")) << "the swing takes its trigger";
    EXPECT_EQ(weight(upper), 1.0f);
    EXPECT_EQ(pose->upperBodyPose(), pose->punch.get());
    // The swing lasts 0.6 seconds. One tick plus 0.55 is about 0.57, so it still covers the arm;
    // another 0.1 makes about 0.67, past its end.
    tw.stepSeconds(0.55f);
    EXPECT_EQ(weight(upper), 1.0f);
    tw.stepSeconds(0.1f);
    EXPECT_EQ(weight(upper), 0.0f);
}

class BoxWorld : public ActionsWorld {
protected:
    SceneObject& box(Vec3 at) {
        SceneObject& object = tw->createObject("Box");
        object.setActive(false);
        // A cube 0.4 wide with its centre 0.2 up rests exactly on the floor, and the steps below
        // let it start and settle.
        object.transform().setPosition(at + Vec3(0.0f, 0.2f, 0.0f));
        object.addComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
        object.addComponent<RigidBody>();
        auto& carried = object.addComponent<TwoHandedItem>();
        carried.localPosition = {0.0f, -0.2f, 0.3f};
        object.setActive(true);
        tw.step(3);
        return object;
    }
};

TEST_F(BoxWorld, aBoxJustWithinReachIsTakenInBothHandsAndJustBeyondIsNot) {
    // The reach runs from the player's origin, on the floor, to the box's centre 0.2 up.
    const float within = std::sqrt(2.2f * 2.2f - 0.2f * 0.2f);
    // The reach is 2.2, so the limit on the floor is the root of 4.84 - 0.04, about 2.191. The
    // cases lie 0.01 to either side of it.
    const struct {
        float x;
        bool taken;
    } cases[] = {{within - 0.01f, true}, {within + 0.01f, false}};
    for (const auto& c : cases) {
        SceneObject& object = box({c.x, 0.0f, 0.0f});
        pickUp();
        EXPECT_EQ(object.getComponent<TwoHandedItem>()->isCarried(), c.taken) << c.x;
        EXPECT_EQ(actions->isTwohands, c.taken) << c.x;
        // The hands are emptied and the box destroyed, so the second case cannot succeed or fail
        // because of the first box.
        if (c.taken) drop();
        tw->destroy(object);
        tw.step();
    }
}

TEST_F(BoxWorld, aCarriedBoxIsAKinematicTriggerAndFallsOnceLetGo) {
    SceneObject& object = box({1.5f, 0.0f, 0.0f});
    pickUp();
    ASSERT_TRUE(actions->isTwohands);
    EXPECT_EQ(object.transform().parent(), &hand->transform());
    EXPECT_TRUE(object.getComponent<BoxCollider>()->isTrigger);
    EXPECT_TRUE(object.getComponent<RigidBody>()->isKinematic);

    drop();
    EXPECT_FALSE(actions->hasWeapon);
    EXPECT_FALSE(object.getComponent<TwoHandedItem>()->isCarried()) << "let go, not taken up again by the same press";
    EXPECT_FALSE(object.getComponent<RigidBody>()->isKinematic);
    // The box is held at about 0.8, the hand's height of 1 less the 0.2 offset. Resting on the
    // floor its centre is at 0.2, so a height below 0.3 means that it really fell.
    tw.stepSeconds(1.5f);
    EXPECT_LT(object.transform().position().y, 0.3f);
}

// In the town the player is chosen after the box has started: the box takes
// whoever the hub plays when the press comes.
TEST_F(BoxWorld, aBoxStartedBeforeThePlayerWasChosenIsTakenByTheChosenPlayer) {
    // Cleared before the box is made, because making it also steps the world and so starts it
    // while the hub has no player.
    hub->CurrentPlayer = nullptr;
    SceneObject& object = box({1.5f, 0.0f, 0.0f});
    hub->CurrentPlayer = *player;
    pickUp();
    EXPECT_TRUE(object.getComponent<TwoHandedItem>()->isCarried());
    EXPECT_TRUE(actions->isTwohands);
}

} // namespace
} // namespace veradell::test
