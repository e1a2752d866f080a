/*
 * Checks that AnimatorGraphBuilder turns declarations made by name into a graph linked by index,
 * or refuses them with an AnimatorGraphError that lists the problems. Faulty declarations are
 * accepted when added and judged in build(), so the fault tests spoil a valid builder first and
 * read the error afterwards. Tests of valid graphs read the result back through its name and id
 * lookups. The last two tests need no builder: they pin down parameter ids and the evaluation of
 * AnimCurve.
 */
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace veradell::test {

using namespace engine;

namespace {

// One row of the fault table. `add` puts a single fault into a sound builder; `problem` is a part
// of the expected message, so a row may leave out a prefix such as the transition number.
struct FaultCase {
    const char* label;
    std::function<void(AnimatorGraphBuilder&)> add;
    const char* problem;
};

// A sound graph that each case spoils in one way.
AnimatorGraphBuilder soundGraph() {
    // One parameter of each type lets a row pair a condition or curve with a type it does not fit.
    // The two states and one transition also fix the numbers in the messages: what a row adds
    // becomes state 3 or transition 2, counted from 1.
    AnimatorGraphBuilder b("Player");
    b.floatParameter("Speed").intParameter("Class").boolParameter("Grounded").triggerParameter("Jump");
    b.state("Idle", 1.0f).loop();
    b.state("Walk", 1.0f).loop();
    b.transition("Idle", "Walk").when("Speed", ConditionMode::Greater, 0.1f);
    return b;
}

TEST(AnimatorGraphTest, buildNamesEachFaultClearly) {
    // Each row must cause exactly one problem, so the rest of what it adds has to be valid. The
    // transition to 'Wlak', for instance, has an exit time, as a transition with neither
    // conditions nor an exit time is a fault of its own. A state may be called 'Jump' although a
    // trigger has that name.
    const FaultCase cases[] = {
        {"duplicate parameter", [](auto& b) { b.boolParameter("Speed"); }, "parameter 'Speed' is declared twice"},
        {"duplicate state", [](auto& b) { b.state("Idle", 2.0f); }, "state 'Idle' is declared twice"},
        {"empty state name", [](auto& b) { b.state("", 1.0f); }, "state 3 has no name"},
        {"unknown target", [](auto& b) { b.transition("Idle", "Wlak").exitTime(1.0f); },
         "transition 2 (Idle -> Wlak): unknown target state 'Wlak'"},
        {"unknown source", [](auto& b) { b.transition("Run", "Idle").exitTime(1.0f); },
         "transition 2 (Run -> Idle): unknown source state 'Run'"},
        {"unknown any-state target", [](auto& b) { b.anyStateTransition("Fly").when("Jump", ConditionMode::If); },
         "transition 2 (any state -> Fly): unknown target state 'Fly'"},
        {"unknown parameter", [](auto& b) { b.transition("Walk", "Idle").when("Sped", ConditionMode::Less, 1.0f); },
         "condition on unknown parameter 'Sped'"},
        {"Greater on a bool", [](auto& b) { b.transition("Walk", "Idle").when("Grounded", ConditionMode::Greater); },
         "Greater does not apply to Bool parameter 'Grounded'"},
        {"Equals on a float", [](auto& b) { b.transition("Walk", "Idle").when("Speed", ConditionMode::Equals); },
         "Equals does not apply to Float parameter 'Speed'"},
        {"If on an int", [](auto& b) { b.transition("Walk", "Idle").when("Class", ConditionMode::If); },
         "If does not apply to Int parameter 'Class'"},
        {"nothing to wait for", [](auto& b) { b.transition("Walk", "Idle"); },
         "(Walk -> Idle): has neither conditions nor an exit time"},
        {"negative exit time", [](auto& b) { b.transition("Walk", "Idle").exitTime(-1.0f); },
         "exit time must be 0 or more (got -1)"},
        {"zero length", [](auto& b) { b.state("Jump", 0.0f); }, "state 'Jump': length must be above 0 s (got 0)"},
        {"negative speed", [](auto& b) { b.state("Jump", 1.0f).speed(-2.0f); }, "speed must be 0 or more (got -2)"},
        {"event past the clip", [](auto& b) { b.state("Jump", 0.5f).event(0.75f, "Land"); },
         "state 'Jump': event 'Land' at 0.75 s is outside the clip (0..0.5 s)"},
        {"unnamed event", [](auto& b) { b.state("Jump", 0.5f).event(0.25f, ""); }, "the event at 0.25 s has no name"},
        {"curve on a bool",
         [](auto& b) {
             b.state("Jump", 1.0f).curve("Grounded", {{0.0f, 1.0f}});
         },
         "a curve drives 'Grounded', which is a Bool, not a Float"},
        {"curve on nothing",
         [](auto& b) {
             b.state("Jump", 1.0f).curve("Weight", {{0.0f, 1.0f}});
         },
         "a curve drives unknown parameter 'Weight'"},
        {"curve keys out of order",
         [](auto& b) {
             // Both times lie within 0..1; it is their falling order, 0.5 before 0.25, that breaks
             // the rule.
             b.state("Jump", 1.0f).curve("Speed", {{0.5f, 1.0f}, {0.25f, 0.0f}});
         },
         "the curve for 'Speed' needs finite values at times in order within 0..1"},
        {"curve without keys", [](auto& b) { b.state("Jump", 1.0f).curve("Speed", {}); },
         "the curve for 'Speed' has no keys"},
        {"behaviour without factory", [](auto& b) { b.state("Jump", 1.0f).behaviour(nullptr); },
         "state 'Jump': behaviour 1 has no factory"},
        {"unknown default", [](auto& b) { b.defaultState("Sleep"); }, "default state 'Sleep' is not a state"},
        {"missing clip", [](auto& b) { b.state("Wave", std::shared_ptr<const AnimationClip>()); },
         "state 'Wave': the clip is missing"},
        {"negative duration", [](auto& b) { b.transition("Walk", "Idle").exitTime(1.0f).duration(-0.1f); },
         "(Walk -> Idle): duration must be 0 s or more (got -0.1)"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new builder for each row keeps one row's fault out of the next row's count.
        AnimatorGraphBuilder b = soundGraph();
        // Stays outside the try block: adding a fault must not throw, and an error raised here
        // would not pass for one from build().
        c.add(b);
        try {
            b.build();
            ADD_FAILURE() << "built";
        } catch (const AnimatorGraphError& e) {
            // Fatal, because front() below needs at least one problem. A wrong count therefore
            // also ends the test before the remaining rows.
            ASSERT_EQ(e.problems().size(), 1u) << e.what();
            EXPECT_NE(e.problems().front().find(c.problem), std::string::npos) << e.problems().front();
            EXPECT_NE(std::string(e.what()).find("Animator graph 'Player' is invalid"), std::string::npos);
        }
    }
}

TEST(AnimatorGraphTest, buildReportsEveryProblemAtOnce) {
    AnimatorGraphBuilder b = soundGraph();
    // The exit time leaves the unknown target as this transition's only fault. The repeated 'Idle'
    // below must add one problem and none for the sound transition from 'Idle', which makes two in
    // all.
    b.transition("Idle", "Nowhere").exitTime(1.0f);
    b.state("Idle", 1.0f);
    try {
        b.build();
        FAIL() << "built";
    } catch (const AnimatorGraphError& e) {
        EXPECT_EQ(e.problems().size(), 2u);
        const std::string message = e.what();
        EXPECT_NE(message.find("'Nowhere'"), std::string::npos);
        EXPECT_NE(message.find("state 'Idle' is declared twice"), std::string::npos);
    }
}

TEST(AnimatorGraphTest, aBuiltGraphResolvesNamesIdsAndEventOrder) {
    AnimatorGraphBuilder b = soundGraph();
    b.floatParameter("Weight", 0.5f);
    // The later event is added first; build() has to sort by time, so 'TakeOff' at 0.25 s comes
    // before 'Land' at 0.75 s.
    b.state("Jump", 1.0f).event(0.75f, "Land").event(0.25f, "TakeOff", 3).curve("Weight", {{0.0f, 1.0f}});
    b.anyStateTransition("Jump").when("Jump", ConditionMode::If);
    // Names the second state, so a graph that simply started in its first state would fail.
    b.defaultState("Walk");
    const auto graph = b.build();

    EXPECT_EQ(graph->defaultState(), graph->findState("Walk"));
    EXPECT_EQ(graph->findState("Sleep"), -1);
    // Parameters are found by id and states by name, but both lookups give an index into the
    // graph's own list. Curve parameters are stored as such indices too, not as ids.
    const int weight = graph->findParameter(AnimationController::parameterId("Weight"));
    ASSERT_GE(weight, 0);
    EXPECT_EQ(graph->parameters()[weight].name, "Weight");
    EXPECT_FLOAT_EQ(graph->parameters()[weight].defaultValue.number, 0.5f);
    EXPECT_EQ(graph->curveParameters(), std::vector<int>{weight});

    const AnimState& jump = graph->states()[graph->findState("Jump")];
    ASSERT_EQ(jump.events.size(), 2u);
    EXPECT_EQ(jump.events[0].name, "TakeOff");
    EXPECT_EQ(jump.events[0].argument, 3);
    EXPECT_EQ(jump.events[1].name, "Land");

    // Any-state transitions have a list of their own: 'Idle' still has just its one transition to
    // 'Walk', and 'Walk' has none.
    ASSERT_EQ(graph->anyStateTransitions().size(), 1u);
    EXPECT_EQ(graph->anyStateTransitions()[0].toIndex, graph->findState("Jump"));
    EXPECT_EQ(graph->transitionsFrom(graph->findState("Idle")).size(), 1u);
    EXPECT_TRUE(graph->transitionsFrom(graph->findState("Walk")).empty());
}

TEST(AnimatorGraphTest, aStateMadeFromAClipTakesItsLengthLoopAndEvents) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Walk";
    clip->length = 1.25f;
    clip->loop = true;
    clip->events = {{0.5f, "Step", 1}, {1.0f, "Step", 2}};
    AnimatorGraphBuilder b("Walker");
    // The state's own event joins those of the clip in one sorted list: 'Breathe' at 0.25 s, then
    // 'Step' at 0.5 s and at 1 s.
    b.state("Walk", clip).event(0.25f, "Breathe");
    const auto graph = b.build();

    const AnimState& walk = graph->states()[0];
    EXPECT_EQ(walk.clip, clip);
    EXPECT_FLOAT_EQ(walk.length, 1.25f);
    EXPECT_TRUE(walk.loop);
    ASSERT_EQ(walk.events.size(), 3u);
    EXPECT_EQ(walk.events[0].name, "Breathe");
    EXPECT_EQ(walk.events[2].argument, 2);
}

TEST(AnimatorGraphTest, parameterIdsAreStableHashesOfTheName) {
    // The unsigned value is above the largest 32-bit int, 2147483647, so the cast makes it
    // negative. An id below zero is thus valid, unlike a negative index.
    EXPECT_EQ(AnimationController::parameterId(""), static_cast<int>(2166136261u));
    EXPECT_NE(AnimationController::parameterId("Hi"), AnimationController::parameterId("hi"));
}

TEST(AnimCurveTest, interpolatesBetweenKeysAndHoldsBeyondThem) {
    // Two keys at 0.5 make a jump. At 0.5 itself the first of them counts and gives 1; after it
    // the curve runs from 3 to 2, so 0.75 gives 2.5.
    const AnimCurve curve{{{0.25f, 0.0f}, {0.5f, 1.0f}, {0.5f, 3.0f}, {1.0f, 2.0f}}};
    const struct {
        float time;
        float value;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.375f, 0.5f}, {0.5f, 1.0f}, {0.75f, 2.5f}, {1.0f, 2.0f}, {2.0f, 2.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.evaluate(c.time), c.value) << "at " << c.time;
    EXPECT_FLOAT_EQ(AnimCurve{}.evaluate(0.5f), 0.0f);
}

} // namespace
} // namespace veradell::test
