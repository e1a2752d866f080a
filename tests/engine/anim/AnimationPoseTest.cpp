/*
 * Checks where clips put the bones of a small rig: through fades, on masked layers, far from the
 * camera and ahead of the IK pass. Most tests build a graph, pass it to rigged and read a bone's
 * local position after each step, usually the x of the hips. A step moves the state's clock,
 * follows transitions and then poses the bones, so a state entered in a step already counts in
 * that step's pose. Bones are looked up once and remembered, so the rig has to be there before the
 * first step.
 */
#include "AnimFixture.h"

#include "BoneRig.h"
#include "engine/core/FieldWriter.h"
#include "engine/render/Camera.h"

#include <map>

namespace veradell::test {

using namespace engine;

namespace {

// A controller on a small rig, stepped by a tenth of a second.
class AnimationPoseTest : public AnimFixture {
protected:
    AnimationPoseTest() { tw.dt = 0.1f; }

    // The graph may be null, which leaves a controller with a rig and no states, enough for the
    // layer and bone map tests.
    AnimationController& rigged(std::shared_ptr<const AnimatorGraph> graph) {
        AnimationController& c = controllerWith(std::move(graph));
        buildRig(tw.world(), c.transform());
        return c;
    }

    // The name has to be one of the rig's bones, as the result of the search is dereferenced
    // directly.
    Transform& bone(AnimationController& c, const char* name) { return *findBone(c.transform(), name); }
    float hipsX(AnimationController& c) { return bone(c, "Hips").localPosition().x; }
};

// Keeps the text and number fields a component describes.
struct FieldRecorder : FieldWriter {
    // Reading with operator[] gives an empty text, or 0 for a number, when the component described
    // no such field.
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, float, std::less<>> numbers;
    void boolean(std::string_view, bool) override {}
    void integer(std::string_view, int) override {}
    void number(std::string_view name, float value) override { numbers[std::string(name)] = value; }
    void text(std::string_view name, const std::string& value) override { texts[std::string(name)] = value; }
    void vector(std::string_view, Vec3) override {}
    void rotation(std::string_view, Quat) override {}
};

// Hips sliding along x from 0 at 0 s to 2 at 2 s.
std::shared_ptr<const AnimationClip> slideClip() {
    // The slide runs at 1 unit a second, so until the clip ends or wraps the hips' x equals the
    // seconds played.
    return makeClip("Slide", 2.0f, false, {positionTrack("Hips", positions({0.0f, 2.0f}, {{0, 1, 0}, {2, 1, 0}}))});
}

// The second step, for example, gives 0.2 * 0.75 + 10 * 0.25 = 2.65. With Slide frozen at 0.1 when
// the fade began it would be 2.575, so the numbers tell a playing state from a held one.
TEST_F(AnimationPoseTest, aCrossFadeMovesTheWeightLinearlyWhileTheOldStateKeepsPlaying) {
    AnimatorGraphBuilder b("Fade");
    b.boolParameter("Go");
    b.state("Slide", slideClip());
    b.state("Hold", holdClip("Hold", "Hips", {10, 1, 0}));
    b.transition("Slide", "Hold").when("Go", ConditionMode::If).duration(0.4f);
    AnimationController& c = rigged(b.build());
    c.setBool("Go", true);
    // Hold is entered in the first step, when Slide has played 0.1 s; the
    // fade's weight then grows by 0.25 a step: x = slide * (1 - w) + 10 * w.
    const struct {
        float weight;
        float x;
        const char* from;
    } frames[] = {
        {0.0f, 0.1f, "Slide"},  {0.25f, 2.65f, "Slide"}, {0.5f, 5.15f, "Slide"},
        {0.75f, 7.6f, "Slide"}, {1.0f, 10.0f, ""},       {1.0f, 10.0f, ""},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        step();
        // The controller counts as being in the new state from the first frame of the fade, even
        // while its weight is still 0.
        EXPECT_TRUE(c.isInState("Hold"));
        EXPECT_NEAR(c.fadeWeight(), frames[i].weight, 1e-5f);
        EXPECT_NEAR(hipsX(c), frames[i].x, 1e-4f);
        EXPECT_EQ(c.fadingFromName(), frames[i].from);
        FieldRecorder dump;
        c.describe(dump);
        EXPECT_EQ(dump.texts["state"], "Hold");
        EXPECT_EQ(dump.texts["fadingFrom"], frames[i].from);
        EXPECT_NEAR(dump.numbers["fadeWeight"], frames[i].weight, 1e-5f);
    }
}

// Model files carry no loop flag: the state says whether its clip loops.
TEST_F(AnimationPoseTest, aLoopingStateWrapsAClipMadeToPlayOnceAndAnotherStateHoldsItsEnd) {
    // 25 steps are 2.5 s of a 2 s clip: the looping state is 0.5 s into its second pass, the other
    // stays at the last key, x = 2.
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping state" : "state played once");
        AnimatorGraphBuilder b("Loop");
        auto slide = b.state("Slide", slideClip());
        if (loop) slide.loop();
        AnimationController& c = rigged(b.build());
        for (int i = 0; i < 25; ++i) step();
        EXPECT_NEAR(hipsX(c), loop ? 0.5f : 2.0f, 1e-4f);
        tw->destroy(c.object());
        step();
    }
}

TEST_F(AnimationPoseTest, charactersFarFromTheViewPointArePosedLessOftenAndCatchUp) {
    struct Case {
        float distance;
        int posesIn12Frames;
    };
    // Each limit is tried just below and exactly on it: the distance itself already belongs to the
    // slower rate, every second frame and then every fourth.
    const Case cases[] = {
        {0.0f, 12},
        {AnimationSystem::kHalfRateDistance - 0.01f, 12},
        {AnimationSystem::kHalfRateDistance, 6},
        {AnimationSystem::kQuarterRateDistance - 0.01f, 6},
        {AnimationSystem::kQuarterRateDistance, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        AnimatorGraphBuilder b("Far");
        b.state("Slide", slideClip()).loop();
        AnimationController& character = rigged(b.build());
        // The view point is the main camera's, from the render before.
        SceneObject& eye = tw->createObject("Eye");
        eye.transform().setPosition({c.distance, 0.0f, 0.0f});
        eye.addComponent<Camera>();
        // This step lets a render take place with the camera, so that the counted frames have a
        // view point to measure from.
        step();
        int poses = 0;
        float last = hipsX(character);
        for (int frame = 0; frame < 12; ++frame) {
            step();
            // The clip moves the hips in every frame and does not wrap within these 1.3 s, so a
            // changed x means the bones were posed.
            if (hipsX(character) != last) ++poses;
            last = hipsX(character);
        }
        EXPECT_EQ(poses, c.posesIn12Frames);
        // The state's clock ran every frame, whatever the bones showed: once
        // the camera has gone (at the end of the frame) and the next render
        // has left no view point, the bones are posed where the clock is.
        tw->destroy(eye);
        // With the first step and the twelve counted ones this makes 16 steps, or 1.6 s on the
        // clock.
        step(3);
        EXPECT_NEAR(hipsX(character), 1.6f, 1e-4f);
        tw->destroy(character.object());
        step();
    }
}

TEST_F(AnimationPoseTest, aTransitionInterruptingAFadeFadesOnFromThePoseOnTheBones) {
    AnimatorGraphBuilder b("Interrupt");
    b.boolParameter("Go").boolParameter("Next");
    b.state("Rest", holdClip("Rest", "Hips", {0, 1, 0}));
    b.state("Hold", holdClip("Hold", "Hips", {10, 1, 0}));
    b.state("Far", holdClip("Far", "Hips", {20, 1, 0}));
    b.transition("Rest", "Hold").when("Go", ConditionMode::If).duration(0.4f);
    b.transition("Hold", "Far").when("Next", ConditionMode::If).duration(0.4f);
    AnimationController& c = rigged(b.build());
    c.setBool("Go", true);
    // The first step enters Hold at weight 0 and the second brings it to 0.25, so x is 10 * 0.25 =
    // 2.5 when the fade is interrupted.
    step(2);
    EXPECT_NEAR(hipsX(c), 2.5f, 1e-4f);

    c.setBool("Next", true);
    step();
    EXPECT_TRUE(c.isInState("Far"));
    // The fade now starts from a stored pose and not from a state, so there is no name to give.
    EXPECT_EQ(c.fadingFromName(), "");
    const float expected[] = {2.5f, 6.875f, 11.25f, 15.625f, 20.0f}; // 2.5 * (1 - w) + 20 * w
    // The first value belongs to the step already taken, in which Far came in at weight 0: the
    // hips must not jump when the fade is interrupted.
    for (float x : expected) {
        EXPECT_NEAR(hipsX(c), x, 1e-4f) << "weight " << c.fadeWeight();
        step();
    }
}

TEST_F(AnimationPoseTest, playAndTransitionsWithoutADurationSwitchThePoseAtOnce) {
    AnimatorGraphBuilder b("Instant");
    b.boolParameter("Go").boolParameter("Back");
    b.state("Rest", holdClip("Rest", "Hips", {0, 1, 0}));
    b.state("Hold", holdClip("Hold", "Hips", {10, 1, 0}));
    b.transition("Rest", "Hold").when("Go", ConditionMode::If);
    b.transition("Hold", "Rest").when("Back", ConditionMode::If).duration(1.0f);
    AnimationController& c = rigged(b.build());
    c.setBool("Go", true);
    step();
    EXPECT_NEAR(hipsX(c), 10.0f, 1e-5f);
    // Go has to be off before Back leads to Rest, or Rest would leave for Hold again at once.
    c.setBool("Go", false);
    c.setBool("Back", true);
    // The first step enters Rest at weight 0 and the second reaches 0.1 of the 1 s fade: 10 * 0.9
    // + 0 * 0.1 = 9.
    step(2);
    EXPECT_NEAR(hipsX(c), 9.0f, 1e-4f) << "fading back";
    // Cleared so that Hold, once played, does not start the fade back again. The call to play then
    // has to drop the running fade and show Hold at full weight.
    c.setBool("Back", false);
    c.play("Hold");
    step();
    EXPECT_NEAR(hipsX(c), 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c.fadeWeight(), 1.0f);
}

// The base layer puts the hips, leg and arm at x = 1; the layer's clip puts
// the same bones at x = 5 (its rest x for the arm is -1).
TEST_F(AnimationPoseTest, aMaskedLayerMovesTheUpperBodyAndLeavesTheLegsToTheBaseLayer) {
    const auto walk = makeClip("Walk", 1.0f, true,
                               {positionTrack("LeftUpperLeg", positions({0.0f}, {{1, -1, 0}})),
                                positionTrack("LeftUpperArm", positions({0.0f}, {{1, 0, 0}}))});
    const auto carry = makeClip("Carry", 1.0f, true,
                                {positionTrack("LeftUpperLeg", positions({0.0f}, {{5, -1, 0}})),
                                 positionTrack("LeftUpperArm", positions({0.0f}, {{5, 0, 0}}))});
    // Override goes from the base towards the clip: 1 + (5 - 1) * 0.5 = 3. Additive adds the
    // clip's offset from the rest pose: 1 + (5 - (-1)) * 0.5 = 4, and 7 at full weight.
    const struct {
        LayerBlend blend;
        float weight;
        float armX;
    } cases[] = {
        {LayerBlend::Override, 1.0f, 5.0f}, {LayerBlend::Override, 0.5f, 3.0f}, {LayerBlend::Override, 0.0f, 1.0f},
        {LayerBlend::Additive, 1.0f, 7.0f}, {LayerBlend::Additive, 0.5f, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.weight) + (c.blend == LayerBlend::Additive ? " additive" : " override"));
        AnimatorGraphBuilder b("Walker");
        b.state("Walk", walk);
        AnimationController& controller = rigged(b.build());
        const int layer = controller.addLayer("Arms", BoneMask::upperBody(), c.blend);
        controller.playOnLayer(layer, carry);
        controller.setLayerWeight(layer, c.weight);
        step();
        EXPECT_NEAR(bone(controller, "LeftUpperArm").localPosition().x, c.armX, 1e-5f);
        // The layer's clip moves the leg too, so only the mask keeps it at the base layer's 1,
        // whatever the blend and weight.
        EXPECT_NEAR(bone(controller, "LeftUpperLeg").localPosition().x, 1.0f, 1e-5f);
        EXPECT_EQ(controller.findLayer("Arms"), layer);
        tw->destroy(controller.object());
        step();
    }
}

// The first layer added has index 0, so layer + 1 is the first index out of range. Two different
// calls with it share one warning, while -1 gets its own.
TEST_F(AnimationPoseTest, layerCallsWithAnIndexThatIsNoLayerWarnOnce) {
    AnimationController& c = rigged(nullptr);
    const int layer = c.addLayer("Arms", BoneMask::of({HumanBone::LeftUpperArm}));
    // Weights are held within 0 to 1, so 2 is kept as 1.
    c.setLayerWeight(layer, 2.0f);
    EXPECT_FLOAT_EQ(c.layerWeight(layer), 1.0f);
    c.setLayerWeight(layer + 1, 0.5f);
    c.playOnLayer(layer + 1, nullptr);
    c.setLayerWeight(-1, 0.5f);
    EXPECT_EQ(warnings("Animation layer 1 does not exist (the controller has 1)"), 1u);
    EXPECT_EQ(warnings("Animation layer -1 does not exist"), 1u);
    EXPECT_EQ(c.findLayer("Legs"), -1);
    // Reading the weight of a layer that does not exist gives 0.
    EXPECT_FLOAT_EQ(c.layerWeight(3), 0.0f);

    // A mask may name a bone the rig lacks; this is noticed when stepping and reported once, not
    // in each step.
    c.addLayer("Tail", BoneMask{{"Tail"}});
    step(2);
    EXPECT_EQ(warnings("Animation layer 'Tail': no bone 'Tail' under the animated object"), 1u);
}

TEST_F(AnimationPoseTest, bonesNoPlayingClipMovesKeepTheirRestPoseAndPropsAreLeftAlone) {
    AnimatorGraphBuilder b("Rest");
    b.boolParameter("Go");
    b.state("Raise", makeClip("Raise", 1.0f, true,
                              {positionTrack("Hips", positions({0.0f}, {{3, 1, 0}})),
                               positionTrack("Head", positions({0.0f}, {{0, 4, 0}}))}));
    b.state("Lower", holdClip("Lower", "Hips", {6, 1, 0}));
    b.transition("Raise", "Lower").when("Go", ConditionMode::If);
    AnimationController& c = rigged(b.build());
    // The cup hangs below a bone but no clip has a track for it, so posing must not touch it.
    Transform& cup = tw->createObject("Cup", &bone(c, "LeftHand")).transform();
    step();
    EXPECT_EQ(bone(c, "Head").localPosition(), Vec3(0, 4, 0));
    EXPECT_EQ(bone(c, "Chest").localPosition(), Vec3(0, 1, 0));

    cup.setLocalPosition({9, 9, 9});
    // Set after the first pose, so a pass that reset the whole rig would undo it. The head differs
    // from the chest in that Raise has moved it: when Lower takes over without a head track, it
    // has to return to rest.
    bone(c, "Chest").setLocalRotation(Quat::angleAxis(20.0f, Vec3::up()));
    c.setBool("Go", true);
    step();
    EXPECT_EQ(bone(c, "Hips").localPosition(), Vec3(6, 1, 0));
    EXPECT_EQ(bone(c, "Head").localPosition(), Vec3(0, 1, 0)) << "back to its rest pose";
    EXPECT_EQ(cup.localPosition(), Vec3(9, 9, 9));
    EXPECT_EQ(bone(c, "Chest").localRotation(), Quat::angleAxis(20.0f, Vec3::up())) << "no clip names the chest";
}

TEST_F(AnimationPoseTest, clipEventsFireOncePerPass) {
    // The events go onto a copy of the clip before the state takes it.
    auto clip = std::make_shared<AnimationClip>(*makeClip("Walk", 1.0f, true, {}));
    // The second event lies on the end of the loop, where one pass meets the next, and must fire
    // once there. Quarter steps meet the events at 0.5, 1, 1.5 and 2 s.
    clip->events = {{0.5f, "Step", 0}, {1.0f, "Step", 1}};
    AnimatorGraphBuilder b("Walker");
    b.state("Walk", clip);
    AnimationController& c = rigged(b.build());
    std::vector<int> steps;
    c.setEventHandler("Step", [&](int foot) { steps.push_back(foot); });
    tw.dt = 0.25f;
    step(7);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 0})) << "1.75 s";
    step();
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 0, 1})) << "2 s";
}

// Like a foot placer: finds its bone through the humanoid map, sees the
// clip's pose and turns the bone further.
class KneeBender : public ComponentOf<KneeBender> {
public:
    std::vector<Quat> seen;
    void onAnimationIK(int) override {
        Transform* knee = getComponent<AnimationController>()->boneTransform(HumanBone::LeftLowerLeg);
        seen.push_back(knee->localRotation());
        // Turns the bone on top of the clip's pose. If the bones were not posed afresh in each
        // step, these 5 degrees would pile up.
        knee->setLocalRotation(Quat::angleAxis(5.0f, Vec3::right()) * knee->localRotation());
    }
};

// A leg swinging 30 degrees forward and back once a second.
std::shared_ptr<const AnimationClip> walkClip() {
    // The first and last keys are equal, so the loop closes without a jump. Each half second
    // swings 60 degrees, which is 4 degrees in a step of 1/30 s.
    const Quat back = Quat::angleAxis(-30.0f, Vec3::right());
    const Quat front = Quat::angleAxis(30.0f, Vec3::right());
    return makeClip("Walk", 1.0f, true,
                    {rotationTrack("LeftLowerLeg", rotations({0.0f, 0.5f, 1.0f}, {back, front, back}))});
}

TEST_F(AnimationPoseTest, theBonesArePosedEveryStepBeforeTheIKPassCanChangeThem) {
    AnimatorGraphBuilder b("Walker");
    b.state("Walk", walkClip());
    AnimationController& c = rigged(b.build());
    c.ikPass = true;
    auto& bender = c.object().addComponent<KneeBender>();
    tw.dt = 1.0f / 30.0f;
    Transform& knee = bone(c, "LeftLowerLeg");
    EXPECT_EQ(c.boneTransform(HumanBone::LeftLowerLeg), &knee);
    EXPECT_EQ(c.boneTransform(HumanBone::RightFoot), nullptr);

    Quat previous = knee.localRotation();
    for (int frame = 0; frame < 20; ++frame) {
        step();
        ASSERT_EQ(bender.seen.size(), static_cast<std::size_t>(frame + 1));
        EXPECT_GT(Quat::angle(knee.localRotation(), previous), 1.0f) << "frame " << frame;
        // Exactly one bend separates the pose seen in the pass from the pose left on the bone.
        EXPECT_NEAR(Quat::angle(knee.localRotation(), bender.seen.back()), 5.0f, 0.01f);
        previous = knee.localRotation();
    }
    // 20 frames: 2/3 s in, past the front swing: 30 - 60 * (1/6) / 0.5 = 10 degrees.
    EXPECT_LT(Quat::angle(bender.seen.back(), Quat::angleAxis(10.0f, Vec3::right())), 0.05f);
}

TEST_F(AnimationPoseTest, theHumanoidMapFindsBonesByNameUnlessOneIsSet) {
    AnimationController& c = rigged(nullptr);
    Transform& hips = bone(c, "Hips");
    EXPECT_EQ(c.boneTransform(HumanBone::Hips), &hips);
    EXPECT_EQ(c.boneTransform(HumanBone::LeftHand), &bone(c, "LeftHand"));
    // A bone set by hand goes before the one found by name, even though a bone called Hips is
    // still in the rig.
    c.setBone(HumanBone::Hips, bone(c, "Spine"));
    EXPECT_EQ(c.boneTransform(HumanBone::Hips), &bone(c, "Spine"));

    // In the copy both kinds of entry, the one set by hand and the one found by name, have to lead
    // to the copy's own bones and not to the original's.
    SceneObject& copy = tw->instantiate(c.object());
    AnimationController& copied = *copy.getComponent<AnimationController>();
    EXPECT_EQ(copied.boneTransform(HumanBone::Hips), findBone(copy.transform(), "Spine"));
    EXPECT_EQ(copied.boneTransform(HumanBone::LeftHand), findBone(copy.transform(), "LeftHand"));
}

// The track without a bone comes first in the clip, so the hips at y = 2 show that it is skipped
// without stopping those after it.
TEST_F(AnimationPoseTest, aTrackForABoneThatIsNotThereWarnsOnceAndTheRestPlays) {
    AnimatorGraphBuilder b("Tail");
    b.state("Wag", makeClip("Wag", 1.0f, true,
                            {positionTrack("Tail", positions({0.0f}, {{1, 1, 1}})),
                             positionTrack("Hips", positions({0.0f}, {{0, 2, 0}}))}));
    AnimationController& c = rigged(b.build());
    step(3);
    EXPECT_EQ(warnings("Animation clip 'Wag', bone 'Tail': no such bone under the animated object"), 1u);
    EXPECT_EQ(bone(c, "Hips").localPosition(), Vec3(0, 2, 0));
}

TEST_F(AnimationPoseTest, rebindingTakesBonesAddedLater) {
    AnimatorGraphBuilder b("Late");
    b.state("Hold", holdClip("Hold", "Hips", {0, 3, 0}));
    AnimationController& c = controllerWith(b.build());
    // This step looks for the hips before there are any. The failed search is remembered, so the
    // rig built next stays in its rest pose until rebindBones has the bones looked up again.
    step();
    buildRig(tw.world(), c.transform());
    step();
    EXPECT_EQ(bone(c, "Hips").localPosition(), Vec3(0, 1, 0)) << "not found before the rig came";
    c.rebindBones();
    step();
    EXPECT_EQ(bone(c, "Hips").localPosition(), Vec3(0, 3, 0));
}

} // namespace
} // namespace veradell::test
