/*
 * Checks when routines start, wait, resume and end. A routine runs at once up to its first wait,
 * and step() then carries it on whenever its wait is over. The routines append to the runner's
 * steps, so the tests read both the order of events and, through the frame count in some entries,
 * the frame in which they happened. The running count shows that ended routines are really gone.
 */
#include "engine/core/RoutineScheduler.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace veradell::test {

using namespace engine;

namespace {

class Runner : public ComponentOf<Runner> {
public:
    std::vector<std::string> steps;

    Routine waitSeconds(float s) {
        steps.push_back("begin");
        co_await wait::seconds(s);
        // The frame count in the text tells on which frame the wait ended.
        steps.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine countFrames(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back("frame " + std::to_string(Time::frameCount()));
            co_await wait::nextFrame();
        }
    }
    Routine inner() {
        steps.push_back("inner");
        co_await wait::nextFrame();
        steps.push_back("inner done");
    }
    Routine outer() {
        steps.push_back("outer");
        co_await inner();
        steps.push_back("outer done");
    }
    Routine throws() {
        co_await wait::nextFrame();
        throw std::runtime_error("boom");
    }
    Routine waitUntil(const bool* flag) {
        // The flag is read through the pointer at each check, so the caller's bool must live as
        // long as the routine waits.
        co_await wait::until([flag] { return *flag; });
        steps.push_back("until");
    }
    Routine waitDone(std::shared_ptr<AsyncOperation> operation) {
        co_await wait::done(std::move(operation));
        steps.push_back("done");
    }
};

// Starts one zero-second wait from inside its frame callback, on the frame it is told.
class FrameStarter : public ComponentOf<FrameStarter> {
public:
    Runner* runner = nullptr;
    std::uint64_t startFrame = 0;

    void onFrame() override {
        if (Time::frameCount() == startFrame) runner->startRoutine(runner->waitSeconds(0.0f));
    }
};

struct RoutineFixture : ::testing::Test {
    TestWorld tw;
    // Has to stay below tw, since members are initialized in order of declaration and this one is
    // created in that world.
    Runner& runner = tw->createObject("runner").addComponent<Runner>();
};

TEST_F(RoutineFixture, runsAtOnceUpToItsFirstWaitAndResumesAfterScaledSeconds) {
    tw.dt = 0.1f;
    runner.startRoutine(runner.waitSeconds(0.25f));
    EXPECT_EQ(runner.steps, std::vector<std::string>{"begin"});
    // Two steps of 0.1 add up to 0.2, short of 0.25. The third brings 0.3, so the routine resumes
    // on frame 3.
    tw.step(2);
    EXPECT_EQ(runner.steps.size(), 1u);
    tw.step(1);
    EXPECT_EQ(runner.steps.back(), "after 3");
}

TEST_F(RoutineFixture, timeScaleZeroFreezesSecondsButAZeroSecondWaitResumesNextFrame) {
    tw->time().timeScale = 0.0f;
    runner.startRoutine(runner.waitSeconds(0.1f));
    tw.step(100);
    EXPECT_EQ(runner.steps.size(), 1u) << "paused time does not advance a wait";
    // Clears the entry of the frozen routine, which is still waiting. The counts below are the new
    // routine's "begin" and "after", then the old one's "after" as the third.
    runner.steps.clear();
    runner.startRoutine(runner.waitSeconds(0.0f));
    EXPECT_EQ(runner.steps.size(), 1u) << "not even a zero wait resumes within the frame it began";
    tw.step();
    EXPECT_EQ(runner.steps.size(), 2u);
    tw->time().timeScale = 1.0f;
    tw.stepSeconds(0.1f);
    EXPECT_EQ(runner.steps.size(), 3u) << "the frozen routine resumes once time runs again";
}

TEST_F(RoutineFixture, aZeroSecondWaitBegunInAFrameCallbackResumesInTheNextFrame) {
    auto& starter = tw->createObject("starter").addComponent<FrameStarter>();
    starter.runner = &runner;
    starter.startFrame = 2;
    // The callback fires on frame 2, so the wait begins in the middle of that frame. It must not
    // end in the same one, and frame 3 is the first that may resume it.
    tw.step(2);
    EXPECT_EQ(runner.steps, std::vector<std::string>{"begin"});
    tw.step(2);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"begin", "after 3"}));
}

TEST_F(RoutineFixture, nextFrameResumesOncePerFrame) {
    // "frame 0" is written by startRoutine itself, before any step. The third step only lets the
    // loop run out, so there is no fourth entry.
    runner.startRoutine(runner.countFrames(3));
    tw.step(3);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
}

TEST_F(RoutineFixture, awaitingARoutineRunsItToItsEndFirst) {
    auto handle = runner.startRoutine(runner.outer());
    EXPECT_TRUE(runner.isRoutineRunning(handle));
    // One step is enough: inner has a single wait, and outer goes on in the same frame in which
    // inner ends.
    tw.step();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"outer", "inner", "inner done", "outer done"}));
    EXPECT_FALSE(runner.isRoutineRunning(handle));
}

TEST_F(RoutineFixture, stopEndsARoutineWhereItWaits) {
    auto handle = runner.startRoutine(runner.countFrames(10));
    tw.step(2);
    runner.stopRoutine(handle);
    tw.step(5);
    // One entry comes from the start and two from the steps, with none after the stop.
    EXPECT_EQ(runner.steps.size(), 3u);
    EXPECT_EQ(tw->routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, deactivatingTheObjectStopsItsRoutinesButDisablingTheComponentDoesNot) {
    runner.startRoutine(runner.countFrames(100));
    runner.setEnabled(false);
    tw.step(3);
    // Disabling the component does not hold the routine back: one entry at the start and one for
    // each of three steps. Deactivating the object then freezes the count at 4.
    EXPECT_EQ(runner.steps.size(), 4u);
    runner.object().setActive(false);
    tw.step(3);
    EXPECT_EQ(runner.steps.size(), 4u);
    EXPECT_EQ(tw->routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, cannotStartOnAnInactiveObject) {
    runner.object().setActive(false);
    // The call does not throw. It returns a handle that reads false and logs the component's type.
    EXPECT_FALSE(runner.startRoutine(runner.countFrames(1)));
    EXPECT_TRUE(tw.log().contains("Cannot start a routine of Runner"));
}

TEST_F(RoutineFixture, anExceptionEndsTheRoutineAndIsLoggedWithItsOwner) {
    runner.startRoutine(runner.throws());
    // The throw comes after a wait, so it happens inside step(), which must log it and carry on.
    tw.step(2);
    EXPECT_TRUE(tw.log().contains("Exception in a routine of Runner on 'runner': boom"));
    EXPECT_EQ(tw->routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, untilAndDoneResumeWhenTheirConditionHolds) {
    bool flag = false;
    // An operation the test completes by hand, so it decides the frame in which the wait can end.
    struct Manual : AsyncOperation {
        bool finished = false;
        bool isDone() const override { return finished; }
    };
    auto operation = std::make_shared<Manual>();
    runner.startRoutine(runner.waitUntil(&flag));
    runner.startRoutine(runner.waitDone(operation));
    tw.step(3);
    EXPECT_TRUE(runner.steps.empty());
    flag = true;
    operation->finished = true;
    tw.step();
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"until", "done"}));
}

TEST_F(RoutineFixture, destroyingTheOwnerEndsItsRoutines) {
    runner.startRoutine(runner.countFrames(100));
    // The routine would have about a hundred frames to go, so the zero count comes from the
    // owner's end.
    tw->destroy(runner.object());
    tw.step(2);
    EXPECT_EQ(tw->routines().runningCount(), 0u);
}

} // namespace
} // namespace veradell::test
