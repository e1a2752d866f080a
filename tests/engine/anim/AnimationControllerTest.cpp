/*
 * Checks the animation controller against small graphs: parameters, triggers, exit times,
 * conditions, any-state transitions, play() and speed. Each test builds its graph, sets
 * parameters, steps the world and reads the current state and its normalized time. Unless a test
 * changes the step, a frame is 0.25 s, so a clip of one second takes four frames. Tests that loop
 * over cases destroy each controller before making the next.
 */
#include "AnimFixture.h"

#include "engine/core/Format.h"

namespace veradell::test {

using namespace engine;

namespace {

using AnimationControllerTest = AnimFixture;

// The defaults of Speed, Class and Grounded differ from zero and false, so a read that fails and
// falls back to zero cannot be taken for the default.
std::shared_ptr<const AnimatorGraph> parameterGraph() {
    AnimatorGraphBuilder b("Params");
    b.floatParameter("Speed", 1.5f).intParameter("Class", 4).boolParameter("Grounded", true).triggerParameter("Jump");
    b.state("Idle", 1.0f).loop();
    return b.build();
}

TEST_F(AnimationControllerTest, parametersReadTheSameByNameAndById) {
    AnimationController& c = controllerWith(parameterGraph());
    EXPECT_FLOAT_EQ(c.getFloat("Speed"), 1.5f);
    EXPECT_EQ(c.getInt(AnimationController::parameterId("Class")), 4);
    EXPECT_TRUE(c.getBool("Grounded"));
    EXPECT_FALSE(c.getBool("Jump"));

    // Values set by id are read back by name, and the other way round, to show that both reach the
    // same parameter.
    c.setFloat(AnimationController::parameterId("Speed"), 3.25f);
    c.setInt("Class", -7);
    c.setBool(AnimationController::parameterId("Grounded"), false);
    c.setTrigger("Jump");
    // No transition in this graph tests Jump, so a frame passes without using the trigger up.
    step();
    EXPECT_FLOAT_EQ(c.getFloat("Speed"), 3.25f);
    EXPECT_EQ(c.getInt(AnimationController::parameterId("Class")), -7);
    EXPECT_FALSE(c.getBool("Grounded"));
    EXPECT_TRUE(c.getBool(AnimationController::parameterId("Jump")));
    c.resetTrigger(AnimationController::parameterId("Jump"));
    EXPECT_FALSE(c.getBool("Jump"));
    EXPECT_EQ(warnings("Animation parameter"), 0u);
}

TEST_F(AnimationControllerTest, unknownOrMistypedParametersWarnOncePerNameAndReadZero) {
    AnimationController& c = controllerWith(parameterGraph());
    c.setFloat("Sped", 2.0f);
    c.setFloat("Sped", 2.0f);
    // The third call with the unknown name. Together with the two writes it gives one warning, not
    // three.
    EXPECT_FLOAT_EQ(c.getFloat("Sped"), 0.0f);
    EXPECT_EQ(warnings("Animation parameter 'Sped' does not exist in graph 'Params'"), 1u);

    c.setInt("Speed", 9); // a float, not an int
    EXPECT_EQ(c.getInt("Speed"), 0);
    // The refused write must leave the float at its default of 1.5 instead of converting the 9.
    EXPECT_FLOAT_EQ(c.getFloat("Speed"), 1.5f);
    EXPECT_EQ(warnings("Animation parameter 'Speed' is Float, not Int"), 1u);

    c.setTrigger("Grounded");
    EXPECT_TRUE(c.getBool("Grounded"));
    EXPECT_EQ(warnings("'Grounded' is Bool, not Trigger"), 1u);

    // An unknown name still has an id. The lookup by id cannot give the name back, so the warning
    // carries the number.
    const int id = AnimationController::parameterId("Nope");
    c.setBool(id, true);
    EXPECT_FALSE(c.getBool(id));
    EXPECT_EQ(warnings("Animation parameter with id " + toText(id) + " does not exist"), 1u);

    AnimationController& bare = controllerWith(nullptr, "Bare");
    bare.setFloat("Speed", 1.0f);
    bare.play("Idle");
    EXPECT_FLOAT_EQ(bare.getFloat("Speed"), 0.0f);
    EXPECT_EQ(bare.currentStateName(), "");
    // Three calls give two warnings: reading Speed repeats the parameter already reported by the
    // write, and play() adds its own. Asking for the current state's name is silent.
    EXPECT_EQ(warnings("the controller has no graph"), 2u);
}

TEST_F(AnimationControllerTest, aTriggerStaysSetUntilATransitionTestingItIsTaken) {
    AnimatorGraphBuilder b("Wave");
    b.triggerParameter("Hi").boolParameter("Near");
    b.state("Idle", 1.0f).loop();
    b.state("Wave", 1.0f);
    b.transition("Idle", "Wave").when("Hi", ConditionMode::If).when("Near", ConditionMode::If);
    b.transition("Wave", "Idle").exitTime(1.0f);
    AnimationController& c = controllerWith(b.build());

    c.setTrigger("Hi");
    // Near is still false, so the transition stays shut for three frames and must not use up the
    // trigger it has tested.
    step(3);
    EXPECT_TRUE(c.isInState("Idle"));
    EXPECT_TRUE(c.getBool("Hi"));

    c.setBool("Near", true);
    step();
    EXPECT_TRUE(c.isInState("Wave"));
    EXPECT_FALSE(c.getBool("Hi"));
    // Four frames play out the one-second wave, and its exit time of 1 leads back to Idle.
    step(4);
    EXPECT_TRUE(c.isInState("Idle"));
    // Near is still true here, so the spent trigger is the one thing that keeps the wave from
    // starting again.
    step(2);
    EXPECT_TRUE(c.isInState("Idle")) << "the trigger was used once";

    // Set and taken back before a frame runs, so no transition gets to see it.
    c.setTrigger("Hi");
    c.resetTrigger("Hi");
    step();
    EXPECT_TRUE(c.isInState("Idle"));
}

TEST_F(AnimationControllerTest, anExitTimeOfOneLeavesWhenTheClipHasPlayedAndNotBefore) {
    for (float dt : {0.25f, 0.1f, 1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        AnimatorGraphBuilder b("Clip");
        b.state("Once", 1.0f);
        b.state("After", 1.0f).loop();
        b.transition("Once", "After").exitTime(1.0f);
        AnimationController& c = controllerWith(b.build());
        tw.dt = dt;
        // Rounded because the float division may land just beside a whole number. A step of 0.1
        // gives 10 frames: after nine the clip is still playing, and the tenth leaves it.
        const int frames = static_cast<int>(std::lround(1.0f / dt));
        step(frames - 1);
        EXPECT_TRUE(c.isInState("Once"));
        EXPECT_LT(c.currentNormalizedTime(), 1.0f);
        step();
        EXPECT_TRUE(c.isInState("After"));
        // The new state begins at zero in the frame of the change; nothing of that frame's time is
        // carried over into it.
        EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.0f);
        // The graph and the step differ on each round, so the controller of this round is removed
        // before the next one is made.
        tw->destroy(c.object());
    }
}

TEST_F(AnimationControllerTest, aLoopingExitTimeOpensOnEveryPassUntilThePassEnds) {
    // A 1 s loop leaving at 0.5 once "Go" is set; frames of 0.25 s.
    const struct {
        // Frames run before Go is set; 0 means before the first one.
        int goAfterFrames;
        // Set after 3 frames, Go is seen on frame 4 at 1.0 s, where the first pass ends and the
        // exit is still open. Set after 4, frame 5 stands at 0.25 of the second pass, too early,
        // so the loop leaves on frame 6 at 0.5.
        int leavesAtFrame;
    } cases[] = {{0, 2}, {1, 2}, {3, 4}, {4, 6}, {5, 6}, {6, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goAfterFrames);
        AnimatorGraphBuilder b("Loop");
        b.boolParameter("Go");
        b.state("Spin", 1.0f).loop();
        b.state("Stop", 1.0f);
        b.transition("Spin", "Stop").exitTime(0.5f).when("Go", ConditionMode::If);
        AnimationController& controller = controllerWith(b.build());
        int frame = 0;
        // Stops after ten frames, so a loop that never leaves shows up as a wrong frame count
        // instead of hanging the test.
        while (frame < 10 && controller.isInState("Spin")) {
            if (frame == c.goAfterFrames) controller.setBool("Go", true);
            step();
            ++frame;
        }
        EXPECT_EQ(frame, c.leavesAtFrame);
        tw->destroy(controller.object());
    }
}

TEST_F(AnimationControllerTest, conditionsCompareTheParameterWithTheThreshold) {
    const struct {
        ParameterType type;
        ConditionMode mode;
        float threshold;
        // Int rows are cast, Bool rows count anything but 0 as true, and the Trigger row sets its
        // trigger without reading the value.
        float value; // set through the parameter's own type
        bool leaves;
    } cases[] = {
        {ParameterType::Float, ConditionMode::Greater, 0.5f, 0.6f, true},
        {ParameterType::Float, ConditionMode::Greater, 0.5f, 0.5f, false},
        {ParameterType::Float, ConditionMode::Less, 0.5f, 0.4f, true},
        {ParameterType::Float, ConditionMode::Less, 0.5f, 0.5f, false},
        {ParameterType::Int, ConditionMode::Greater, 2.0f, 3.0f, true},
        {ParameterType::Int, ConditionMode::Greater, 2.0f, 2.0f, false},
        {ParameterType::Int, ConditionMode::Less, 2.0f, 1.0f, true},
        {ParameterType::Int, ConditionMode::Less, 2.0f, 2.0f, false},
        {ParameterType::Int, ConditionMode::Equals, 3.0f, 3.0f, true},
        {ParameterType::Int, ConditionMode::Equals, 3.0f, 4.0f, false},
        {ParameterType::Int, ConditionMode::NotEqual, 3.0f, 3.0f, false},
        {ParameterType::Int, ConditionMode::NotEqual, 3.0f, -3.0f, true},
        {ParameterType::Bool, ConditionMode::If, 0.0f, 1.0f, true},
        {ParameterType::Bool, ConditionMode::If, 0.0f, 0.0f, false},
        {ParameterType::Bool, ConditionMode::IfNot, 0.0f, 0.0f, true},
        {ParameterType::Bool, ConditionMode::IfNot, 0.0f, 1.0f, false},
        {ParameterType::Trigger, ConditionMode::IfNot, 0.0f, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(parameterTypeName(c.type)) + " " + conditionModeName(c.mode) + " " +
                     toText(c.threshold) + " with " + toText(c.value));
        AnimatorGraphBuilder b("Compare");
        switch (c.type) {
        case ParameterType::Float: b.floatParameter("P"); break;
        case ParameterType::Int: b.intParameter("P"); break;
        // The default is the opposite of the value under test, so a row passes only if setBool()
        // really took effect. For value 0 the parameter starts out true.
        case ParameterType::Bool: b.boolParameter("P", c.value == 0.0f); break;
        case ParameterType::Trigger: b.triggerParameter("P"); break;
        }
        b.state("Idle", 1.0f).loop();
        b.state("Next", 1.0f).loop();
        b.transition("Idle", "Next").when("P", c.mode, c.threshold);
        AnimationController& controller = controllerWith(b.build());
        // The value goes in before the first frame, so the default of the parameter is not tested
        // by the transition.
        switch (c.type) {
        case ParameterType::Float: controller.setFloat("P", c.value); break;
        case ParameterType::Int: controller.setInt("P", static_cast<int>(c.value)); break;
        case ParameterType::Bool: controller.setBool("P", c.value != 0.0f); break;
        case ParameterType::Trigger: controller.setTrigger("P"); break;
        }
        // One frame decides: an open condition is taken at once, since the transition has no exit
        // time to wait for.
        step();
        EXPECT_EQ(controller.isInState("Next"), c.leaves);
        tw->destroy(controller.object());
    }
}

TEST_F(AnimationControllerTest, anyStateTransitionsComeFirstAndNeverRestartTheirTarget) {
    AnimatorGraphBuilder b("Motion");
    b.boolParameter("Move").boolParameter("Falling");
    b.state("Idle", 1.0f).loop();
    b.state("Walk", 1.0f).loop();
    b.state("Run", 1.0f).loop();
    b.state("Fall", 1.0f).loop();
    b.transition("Idle", "Walk").when("Move", ConditionMode::If);
    b.transition("Idle", "Run").when("Move", ConditionMode::If);
    b.anyStateTransition("Fall").when("Falling", ConditionMode::If);
    b.transition("Fall", "Idle").when("Falling", ConditionMode::IfNot);
    AnimationController& c = controllerWith(b.build());

    c.setBool("Move", true);
    c.setBool("Falling", true);
    // Idle could also go to Walk or Run in this frame, as Move is set too, but the any-state
    // transition is looked at first.
    step();
    EXPECT_TRUE(c.isInState("Fall"));
    step(3);
    EXPECT_TRUE(c.isInState("Fall"));
    // Falling is still true, so the any-state condition holds on each of the three frames. A
    // restart would have put the time back to zero; it has run on to 3 x 0.25 = 0.75.
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.75f);

    c.setBool("Falling", false);
    step();
    EXPECT_TRUE(c.isInState("Idle"));
    // Leaving Fall took the whole previous update. Only now is Move acted on, and Walk and Run are
    // both open to it.
    step();
    EXPECT_TRUE(c.isInState("Walk")) << "the first transition declared wins, one per update";
}

TEST_F(AnimationControllerTest, playJumpsToTheStateAtTimeZero) {
    AnimatorGraphBuilder b("Play");
    b.state("Idle", 1.0f).loop();
    b.state("Grounded", 2.0f).loop();
    AnimationController& c = controllerWith(b.build());
    // Read before a frame has run: the controller already stands in the first state declared.
    EXPECT_EQ(c.currentStateName(), "Idle");
    step(2);
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.5f);

    c.play("Grounded");
    EXPECT_EQ(c.currentStateName(), "Grounded");
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.0f);
    step();
    // One frame of 0.25 s in a clip of two seconds is an eighth of it.
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.125f);

    // Playing the current state starts it over, unlike an any-state transition to the state it is
    // already in.
    c.play("Grounded");
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.0f);
    c.play("Flying");
    c.play("Flying");
    // An unknown name leaves the current state as it was, and the second attempt adds no further
    // warning.
    EXPECT_TRUE(c.isInState("Grounded"));
    EXPECT_EQ(warnings("Animation state 'Flying' does not exist in graph 'Play'"), 1u);
}

TEST_F(AnimationControllerTest, speedScalesTheStateTimeAndStateSpeedMultipliesIt) {
    AnimatorGraphBuilder b("Speed");
    b.state("Run", 2.0f).loop().speed(2.0f);
    AnimationController& c = controllerWith(b.build());
    c.speed = 0.5f;
    step(2);
    // Two frames of 0.25 s at 0.5 times 2 give 0.5 s of clip, a quarter of its two seconds.
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.25f);
    c.speed = -1.0f;
    step();
    // A negative speed holds the clip where it is; it does not play backwards.
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.25f);
}

TEST_F(AnimationControllerTest, assigningAnotherGraphStartsOverFromItsDefaults) {
    AnimationController& c = controllerWith(parameterGraph());
    c.setFloat("Speed", 9.0f);
    step(2);
    AnimatorGraphBuilder b("Other");
    b.floatParameter("Speed", 0.25f);
    b.state("Swim", 1.0f).loop();
    // The field is assigned directly, and the controller has to notice the change by itself at the
    // next read, before a frame has run.
    c.graph = b.build();
    EXPECT_EQ(c.currentStateName(), "Swim");
    // Both graphs have a Speed, yet the 9 set earlier must not carry over: the new graph's own
    // default counts.
    EXPECT_FLOAT_EQ(c.getFloat("Speed"), 0.25f);
    step();
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.25f);
}

} // namespace
} // namespace veradell::test
