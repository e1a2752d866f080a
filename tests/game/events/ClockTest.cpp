/*
 * Checks a wall clock that turns three hand objects and takes its time either from the world's
 * date or from its own fields. The fixture builds the clock inactive and gives it its hands;
 * activating it is what starts it. startAt turns realTime off and fills in the time first, while
 * the real-time test activates the clock as it was built.
 */
#include "game/GameTestWorld.h"

#include "engine/math/Quat.h"
#include "game/events/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veradell::test {
namespace wall_clock_test {

using engine::Quat;
using game::Clock;

engine::WorldSettings atDeviceTime() {
    engine::WorldSettings settings = GameTestWorld::settingsWith();
    settings.date = engine::DateTime::parse("2026/12/24 23:59:58");
    return settings;
}

// A wall clock with its three hands, at the scene's time unless real.
class WallClockTest : public ::testing::Test {
protected:
    explicit WallClockTest(const engine::WorldSettings& settings = atDeviceTime()) : tw(settings) {
        engine::SceneObject& object = tw->createObject("Clock");
        // Kept inactive while it is built, so that the hands and the start time are in place
        // before the clock first runs.
        object.setActive(false);
        clock = &object.addComponent<Clock>();
        for (engine::Ref<engine::SceneObject>* hand :
             {&clock->pointerHours, &clock->pointerMinutes, &clock->pointerSeconds})
            *hand = tw->createObject("Hand", &object.transform());
    }

    void startAt(int hour, int minutes, int seconds, float speed = 1.0f) {
        clock->realTime = false;
        clock->hour = hour;
        clock->minutes = minutes;
        clock->seconds = seconds;
        clock->clockSpeed = speed;
        clock->object().setActive(true);
    }

    static float turn(const engine::Ref<engine::SceneObject>& hand) {
        return Quat::angle(hand->transform().localRotation(), Quat::identity());
    }

    // The hand turned exactly `degrees` about its local z.
    static void expectTurned(const engine::Ref<engine::SceneObject>& hand, float degrees) {
        EXPECT_LT(Quat::angle(hand->transform().localRotation(), Quat::euler(0.0f, 0.0f, degrees)), 0.01f) << degrees;
    }

    GameTestWorld tw;
    Clock* clock = nullptr;
};

TEST_F(WallClockTest, theHandsPointAtTheClocksTime) {
    // The hour hand turns 30 degrees an hour and half a degree a minute, the others 6 degrees a
    // unit: 13:30:15 gives 390 + 15 = 405, then 180 and 90. Seconds move neither of the other
    // hands, so 23:59:59 leaves the minute hand at 59 * 6 = 354.
    const struct {
        int h, m, s;
        float hours, minutes, seconds;
    } cases[] = {{0, 0, 0, 0.0f, 0.0f, 0.0f},
                 {12, 0, 0, 360.0f, 0.0f, 0.0f},
                 {13, 30, 15, 405.0f, 180.0f, 90.0f}, // hour 13 points where hour 1 does
                 {23, 59, 59, 719.5f, 354.0f, 354.0f}};
    for (const auto& c : cases) {
        // Switched off first, so that startAt activates the clock afresh for each case.
        clock->object().setActive(false);
        // Speed 0 holds the time still while the step moves the hands.
        startAt(c.h, c.m, c.s, 0.0f);
        tw.step();
        expectTurned(clock->pointerHours, c.hours);
        expectTurned(clock->pointerMinutes, c.minutes);
        expectTurned(clock->pointerSeconds, c.seconds);
    }
}

TEST_F(WallClockTest, aSecondAfterTwentyThreeFiftyNineFiftyNineItIsMidnight) {
    startAt(23, 59, 59);
    // 0.95 s is short of a full second, so 59 stands; the next 0.1 s passes it and all three
    // fields wrap together.
    tw.stepSeconds(0.95f);
    EXPECT_EQ(clock->seconds, 59);
    tw.stepSeconds(0.1f);
    EXPECT_EQ(clock->hour, 0);
    EXPECT_EQ(clock->minutes, 0);
    EXPECT_EQ(clock->seconds, 0);
    EXPECT_LT(turn(clock->pointerHours), 0.01f);
}

TEST_F(WallClockTest, aFastClockGainsAtMostOneSecondAFrame) {
    startAt(10, 0, 0, 120.0f);
    // Thirty frames give thirty seconds, however much clock time speed 120 makes of each frame.
    tw.step(30);
    EXPECT_EQ(clock->seconds, 30);
    EXPECT_EQ(clock->minutes, 0);
}

TEST_F(WallClockTest, aRealTimeClockReadsTheDevicesTimeOfDay) {
    clock->object().setActive(true);
    tw.step();
    EXPECT_EQ(clock->hour, 23);
    EXPECT_EQ(clock->minutes, 59);
    EXPECT_EQ(clock->seconds, 58);
}

TEST_F(WallClockTest, aSceneTimeClockKeepsItsTimeAndRunsFromThere) {
    startAt(8, 15, 0);
    // The extra 0.05 s keeps the check off the exact edge of the second tick.
    tw.stepSeconds(2.05f);
    EXPECT_EQ(clock->hour, 8);
    EXPECT_EQ(clock->minutes, 15);
    EXPECT_EQ(clock->seconds, 2);
}

} // namespace wall_clock_test
} // namespace veradell::test
