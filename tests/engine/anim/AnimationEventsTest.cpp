/*
 * Steps animation controllers through small state graphs and checks what they report on the way:
 * events, curve values and state callbacks. A test builds a graph, hands it to controllerWith,
 * sets its handlers and only then calls step, because events fire from inside a step. At speed 1 a
 * step moves a state on by 0.25 s, and the expected lists and times below rest on that. Tests that
 * loop over cases destroy their controller and step once more, so the next case starts without it.
 */
#include "AnimFixture.h"

#include "engine/core/Format.h"

#include <stdexcept>

namespace veradell::test {

using namespace engine;

namespace {

using AnimationEventsTest = AnimFixture;
using Entries = std::vector<std::string>;

// Wires a handler per event name that notes "name" or "name:argument".
void record(AnimationController& c, Entries& out, std::initializer_list<const char*> names) {
    // Each handler owns a copy of its name but holds only a reference to the list, so the list has
    // to live as long as events can fire.
    for (const char* name : names)
        c.setEventHandler(name, [&out, name = std::string(name)](int argument) {
            // An argument of 0 leaves the bare name, while mid with 7 becomes mid:7.
            out.push_back(argument ? name + ":" + toText(argument) : name);
        });
}

// Six steps on a 1 s loop reach 1.5 s, so mid at 0.5 s fires a second time: an event exactly where
// a step stops belongs to that step. At speed 10 one step covers 2.5 s and has to report two and a
// half passes in order. Without looping, time past 1 s adds nothing.
TEST_F(AnimationEventsTest, eventsFireOnceEachTimeThePlayheadCrossesThem) {
    const struct {
        const char* label;
        bool loop;
        float speed;
        int frames;
        Entries expected;
    } cases[] = {
        {"loop by quarters", true, 1.0f, 6, {"start", "mid:7", "end", "start", "mid:7"}},
        {"big step, two wraps", true, 10.0f, 1, {"start", "mid:7", "end", "start", "mid:7", "end", "start", "mid:7"}},
        {"no loop", false, 1.0f, 8, {"start", "mid:7", "end"}},
        {"no loop, big step", false, 10.0f, 2, {"start", "mid:7", "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AnimatorGraphBuilder b("Events");
        // The events are added from last to first, so the expected lists also show that they fire
        // by time and not in the order of adding.
        b.state("Clip", 1.0f).loop(c.loop).event(1.0f, "end").event(0.5f, "mid", 7).event(0.0f, "start");
        AnimationController& controller = controllerWith(b.build());
        controller.speed = c.speed;
        Entries fired;
        record(controller, fired, {"start", "mid", "end"});
        step(c.frames);
        EXPECT_EQ(fired, c.expected);
        // The handlers refer to this case's list, so the controller has to be gone before the list
        // is.
        tw->destroy(controller.object());
        step();
    }
}

// Eight steps play the loop twice. Silent is reported once for both passes, Boom's exception is
// logged in each, and neither keeps the later Step from firing.
TEST_F(AnimationEventsTest, aMissingHandlerWarnsOnceAndAThrowingOneIsContained) {
    AnimatorGraphBuilder b("Events");
    b.state("Clip", 1.0f).loop().event(0.25f, "Boom").event(0.5f, "Silent").event(0.75f, "Step", 2);
    AnimationController& c = controllerWith(b.build());
    Entries fired;
    record(c, fired, {"Step"});
    c.setEventHandler("Boom", [](int) { throw std::runtime_error("bad event"); });
    step(8);
    EXPECT_EQ(fired, (Entries{"Step:2", "Step:2"}));
    EXPECT_EQ(warnings("Animation event 'Silent' has no handler"), 1u);
    EXPECT_EQ(tw.log().count("Exception in animation event 'Boom' of AnimationController on 'Character': bad event"),
              2u);
    // The normalised time keeps counting over loops, so two passes give 2.0 and not 0.
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 2.0f);
}

TEST_F(AnimationEventsTest, aHandlerThatPlaysAnotherStateStopsTheRestOfThePass) {
    AnimatorGraphBuilder b("Events");
    b.state("Clip", 1.0f).event(0.25f, "Leave").event(0.5f, "Late");
    b.state("Other", 1.0f).loop();
    AnimationController& c = controllerWith(b.build());
    Entries fired;
    record(c, fired, {"Late"});
    c.setEventHandler("Leave", [&](int) { c.play("Other"); });
    c.speed = 4.0f; // one step crosses both events
    step(2);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(c.isInState("Other"));
    // Other has had only the second step, 0.25 s * 4 = 1 s. What was left of the first step after
    // Leave is not carried over to it.
    EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 1.0f);
}

TEST_F(AnimationEventsTest, aHandlerThatAssignsAnotherGraphStopsTheOldGraphsPass) {
    AnimatorGraphBuilder old("Old");
    old.state("A", 1.0f).event(0.25f, "Swap");
    old.state("B", 1.0f).event(0.0f, "EnterB");
    // The exit time falls due in the same step as Swap, so a pass that carried on with the old
    // graph could enter B and fire EnterB.
    old.transition("A", "B").exitTime(0.25f);
    AnimatorGraphBuilder next("Next");
    next.state("N", 1.0f).loop();
    const auto nextGraph = next.build();

    AnimationController& c = controllerWith(old.build());
    Entries fired;
    record(c, fired, {"EnterB"});
    c.setEventHandler("Swap", [&](int) {
        fired.push_back("Swap");
        c.graph = nextGraph;
    });
    step();
    EXPECT_EQ(fired, Entries{"Swap"});
    step();
    EXPECT_EQ(fired, Entries{"Swap"});
    EXPECT_TRUE(c.isInState("N"));
}

// Quarter steps read the triangle at 0.25, 0.5, 0.75, 1 and 1.25 s, which gives 0.5, 1, 0.5, 0
// and, one loop on, 0.5 again.
TEST_F(AnimationEventsTest, aCurveDrivesItsFloatAndStatesWithoutOneHoldTheDefault) {
    AnimatorGraphBuilder b("Feet");
    b.floatParameter("IKLeftFootWeight", 0.25f);
    b.state("Walk", 1.0f).loop().curve("IKLeftFootWeight", {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    b.state("Land", 1.0f).curve("IKLeftFootWeight", {{0.0f, 0.0f}, {1.0f, 0.5f}});
    b.state("Idle", 1.0f).loop();
    AnimationController& c = controllerWith(b.build());
    const int weight = AnimationController::parameterId("IKLeftFootWeight");
    for (float expected : {0.5f, 1.0f, 0.5f, 0.0f, 0.5f}) {
        step();
        EXPECT_FLOAT_EQ(c.getFloat(weight), expected);
    }
    c.play("Land");
    step(6);
    EXPECT_FLOAT_EQ(c.getFloat(weight), 0.5f) << "a clip that does not loop holds its last key";
    c.play("Idle");
    step();
    EXPECT_FLOAT_EQ(c.getFloat(weight), 0.25f);
}

// Notes every callback with the state's name and normalised time, and counts
// its own updates in the controller's "Updates" parameter.
class Tracer : public StateBehaviour {
public:
    // Without a list the tracer only counts, which is what behaviour<Tracer>() gives.
    explicit Tracer(Entries* out = nullptr) : m_out(out) {}
    void onStateEnter(AnimationController&, const StateInfo& s) override { note("enter", s); }
    void onStateUpdate(AnimationController& c, const StateInfo& s) override {
        note("update", s);
        // The count belongs to this instance, so controllers sharing one would show counts that
        // are too high. The graph has to declare Updates as an int parameter.
        c.setInt("Updates", ++m_updates);
    }
    void onStateExit(AnimationController&, const StateInfo& s) override { note("exit", s); }

private:
    void note(const char* what, const StateInfo& s) {
        if (m_out) m_out->push_back(std::string(what) + " " + s.name + " " + toText(s.normalizedTime));
    }
    Entries* m_out;
    int m_updates = 0;
};

// Idle lasts 2 s, so a step is 0.125 of it and the second step reaches the exit time. Idle is
// updated before it is exited, and Think is entered at 0 without an update in that step.
TEST_F(AnimationEventsTest, behavioursSeeEnterUpdateAndExitWithTheNormalisedTime) {
    Entries trace;
    AnimatorGraphBuilder b("Idle");
    b.intParameter("Updates");
    b.state("Idle", 2.0f).loop().behaviour([&] { return std::make_unique<Tracer>(&trace); });
    b.state("Think", 1.0f).behaviour([&] { return std::make_unique<Tracer>(&trace); });
    b.transition("Idle", "Think").exitTime(0.25f);
    AnimationController& c = controllerWith(b.build());
    step(2);
    c.play("Idle");
    step();
    EXPECT_EQ(trace, (Entries{"enter Idle 0", "update Idle 0.125", "update Idle 0.25", "exit Idle 0.25",
                              "enter Think 0", "exit Think 0", "enter Idle 0", "update Idle 0.125"}));
}

// First takes three steps and Second two; a single shared tracer would have counted all five
// together.
TEST_F(AnimationEventsTest, eachControllerHasItsOwnBehaviourInstances) {
    AnimatorGraphBuilder b("Shared");
    b.intParameter("Updates");
    b.state("Idle", 1.0f).loop().behaviour<Tracer>();
    const auto graph = b.build();
    AnimationController& first = controllerWith(graph, "First");
    step();
    AnimationController& second = controllerWith(graph, "Second");
    step(2);
    EXPECT_EQ(first.getInt("Updates"), 3);
    EXPECT_EQ(second.getInt("Updates"), 2);
}

TEST_F(AnimationEventsTest, aDisabledOrInactiveControllerStaysFrozen) {
    for (bool deactivateObject : {false, true}) {
        SCOPED_TRACE(deactivateObject ? "object inactive" : "controller disabled");
        Entries trace;
        AnimatorGraphBuilder b("Frozen");
        b.intParameter("Updates");
        b.state("Idle", 1.0f).loop().event(0.5f, "mid").behaviour<Tracer>();
        AnimationController& c = controllerWith(b.build());
        record(c, trace, {"mid"});
        step();
        auto freeze = [&](bool frozen) {
            if (deactivateObject)
                c.object().setActive(!frozen);
            else
                c.setEnabled(!frozen);
        };
        freeze(true);
        step(4);
        EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.25f);
        EXPECT_EQ(c.getInt("Updates"), 1);
        EXPECT_TRUE(trace.empty());
        freeze(false);
        // One step leads from 0.25 to 0.5: the four frozen steps are not made up for.
        step();
        EXPECT_FLOAT_EQ(c.currentNormalizedTime(), 0.5f);
        EXPECT_EQ(trace, Entries{"mid"});
        tw->destroy(c.object());
        step();
    }
}

// Counts the events its controller's handler reports.
class StepCounter : public ComponentOf<StepCounter> {
public:
    int steps = 0;
};

// The original enters Walk at the end of its first step and reaches Step at 0.5 s two steps later,
// so its counter is 1 when the copy is made. The next two steps bring the copy's Idle to its
// event, while the original's Walk goes from 0.5 to 1 s and meets none.
TEST_F(AnimationEventsTest, anInstantiatedCopyStartsAfreshAndItsHandlersReachTheCopy) {
    AnimatorGraphBuilder b("Copy");
    b.floatParameter("Speed").intParameter("Updates");
    b.state("Idle", 1.0f).loop().event(0.5f, "Step").behaviour<Tracer>();
    b.state("Walk", 1.0f).loop().event(0.5f, "Step").behaviour<Tracer>();
    b.transition("Idle", "Walk").when("Speed", ConditionMode::Greater, 0.5f);
    AnimationController& original = controllerWith(b.build());
    auto& counter = original.object().addComponent<StepCounter>();
    // A plain reference would still name the original's counter in a copied handler; the checks at
    // the end need the copy's Ref to lead to the copy's counter.
    original.setEventHandler("Step", [ref = Ref<StepCounter>(counter)](int) { ++ref->steps; });
    original.setFloat("Speed", 1.0f);
    step(3);
    ASSERT_TRUE(original.isInState("Walk"));

    SceneObject& copyObject = tw->instantiate(original.object());
    auto& copy = *copyObject.getComponent<AnimationController>();
    auto& copyCounter = *copyObject.getComponent<StepCounter>();
    copyCounter.steps = 0;
    // Neither the current state nor the Speed set at run time carries over, and with Speed at 0
    // the copy stays in Idle.
    EXPECT_TRUE(copy.isInState("Idle"));
    EXPECT_FLOAT_EQ(copy.getFloat("Speed"), 0.0f);
    step(2);
    EXPECT_EQ(copy.getInt("Updates"), 2) << "its own behaviour, counting from zero";
    EXPECT_EQ(copyCounter.steps, 1);
    EXPECT_EQ(counter.steps, 1) << "the original's step came before the copy was made";
}

} // namespace
} // namespace veradell::test
