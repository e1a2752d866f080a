/*
 * Checks tween timing, easing, cancelling and error handling by stepping a world in fixed frames
 * and reading the results back. The fixture holds the world and makes objects in it, and a small
 * component lets a test run code inside a frame, ahead of that frame's tween update. The expected
 * numbers rest on one timing rule: a tween's first update reads the start value and spends no
 * time, so a one-second tween needs five steps of 0.25 to finish.
 */
#include "engine/kits/Tween.h"
#include "engine/core/World.h"
#include "engine/kits/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

#include "../math/MathExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// Runs a piece of test code in one frame's callbacks.
class Script : public ComponentOf<Script> {
public:
    std::function<void()> action;
    void onFrame() override {
        if (!action) return;
        // The action is taken out and cleared before it runs, so it runs once, and a new action
        // set from inside it is not wiped. A moved-from std::function has no promised state, so
        // the explicit nullptr is what makes the check above hold in later frames.
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// Quarter-second frames keep the sums exact.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() { world.dt = 0.25f; }

    // The world owns the object, so the returned reference must not be used after the object is
    // destroyed.
    Transform& object(const std::string& name, Vec3 position = {}) {
        SceneObject& o = world->createObject(name);
        o.transform().setPosition(position);
        return o.transform();
    }

    // Reuses one runner object and steps the world before returning, so the action may capture the
    // caller's locals by reference. That step also counts as the first update of the tweens the
    // action makes.
    void inNextFrame(std::function<void()> action) {
        SceneObject* runner = world->find("Script");
        if (!runner) runner = &world->createObject("Script");
        Script* script = runner->getComponent<Script>();
        if (!script) script = &runner->addComponent<Script>();
        script->action = std::move(action);
        world.step();
    }

    TestWorld world;
};

TEST_F(TweenTest, zeroDurationLocalSetsMadeBeforeParentingEndUpRelativeToTheParent) {
    Transform& hand = object("Hand", {3, 1, 0});
    hand.setRotation(Quat::euler(0, 90, 0));
    hand.setLocalScale({2, 2, 2});
    Transform& item = object("Item", {-8, 0, 5});
    item.setLocalScale({5, 5, 5});

    // The sets are queued while the item has no parent and applied after setParent in the same
    // frame, so they must be read as local to the hand. The world position is then (0, 0.5, 0.25)
    // scaled to (0, 1, 0.5), turned to (0.5, 1, 0) and moved to (3.5, 2, 0).
    inNextFrame([&] {
        Tween::moveLocal(item, {0, 0.5f, 0.25f}, 0);
        Tween::rotateLocal(item, Vec3(0, 0, 90), 0);
        Tween::scaleTo(item, Vec3::one(), 0);
        EXPECT_TRUE(near(item.position(), {-8, 0, 5})) << "applied before the update";
        item.setParent(&hand);
    });
    EXPECT_TRUE(near(item.localPosition(), {0, 0.5f, 0.25f}));
    EXPECT_TRUE(sameRotation(item.localRotation(), Quat::euler(0, 0, 90)));
    EXPECT_TRUE(near(item.localScale(), Vec3::one()));
    EXPECT_TRUE(near(item.position(), hand.transformPoint({0, 0.5f, 0.25f}), 1e-4f));
}

TEST_F(TweenTest, aTimedTweenAfterAZeroDurationOneStartsFromItsEnd) {
    Transform& panel = object("Panel");
    inNextFrame([&] {
        Tween::moveTo(panel, {-4, 0, 0}, 0);
        // Both tweens are made while the panel is at 0. The timed one must read its start after
        // the instant one is applied, so it runs from -4 to 4 and is at 0 after half a second.
        Tween::moveTo(panel, {4, 0, 0}, 1.0f);
    });
    EXPECT_TRUE(near(panel.position(), {-4, 0, 0}));
    world.step(2);
    EXPECT_TRUE(near(panel.position(), {0, 0, 0}));
    world.step(2);
    EXPECT_EQ(panel.position(), Vec3(4, 0, 0));
}

TEST_F(TweenTest, startValuesAreReadAtTheFirstUpdateAfterTheDelay) {
    Transform& box = object("Box");
    TweenHandle move = Tween::moveTo(box, {10, 0, 0}, 1.0f);
    box.setPosition({2, 0, 0}); // after making it, before its first update
    world.step();
    EXPECT_TRUE(near(box.position(), {2, 0, 0}));
    // Two steps are half the duration: 2 + (10 - 2) * 0.5 = 6. A start value read when the tween
    // was made would give 5.
    world.step(2);
    EXPECT_TRUE(near(box.position(), {6, 0, 0}));
    world.step(2);
    EXPECT_FALSE(move.isActive());

    Tween::rotateLocal(box, Vec3(0, 90, 0), 1.0f).delay(0.5f);
    world.step();
    box.setLocalRotation(Quat::euler(0, 30, 0)); // during the delay
    // Four steps so far, of which the first spends no time, make 0.75 s. Less the 0.5 s delay that
    // leaves a quarter of the turn: 30 + 60 * 0.25 = 45 degrees.
    world.step(3);                               // the delay ends with this update's time
    EXPECT_TRUE(sameRotation(box.localRotation(), Quat::euler(0, 45, 0), 1e-4f));
    world.step(3);
    EXPECT_TRUE(sameRotation(box.localRotation(), Quat::euler(0, 90, 0)));
}

TEST_F(TweenTest, everyEaseStartsAtZeroEndsExactlyAtTheTargetAndShapesTheMiddle) {
    struct Case {
        Ease ease;
        float atQuarter; // the eased fraction at t = 0.25
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f},       {Ease::InQuad, 0.0625f},        {Ease::OutQuad, 0.4375f},
        {Ease::InOutQuad, 0.125f},   {Ease::InCubic, 0.015625f},     {Ease::OutCubic, 0.578125f},
        {Ease::InOutCubic, 0.0625f}, {Ease::OutBack, 0.8174108625f}, {Ease::InOutSine, 0.1464466094f},
    };
    // Goals that floats cannot hold exactly, so a final value computed as start plus difference
    // could miss by a rounding step.
    const Vec3 goal(1.0f / 3.0f, 7.1f, -2.9f);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(applyEase(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(applyEase(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(applyEase(c.ease, 0.25f), c.atQuarter, 1e-5f);

        Transform& box = object("Box", {0.7f, -1.3f, 0.1f});
        std::vector<float> values;
        Tween::moveTo(box, goal, 1.0f).ease(c.ease);
        // The callback holds a reference to this iteration's vector, so the tween has to finish
        // within the five steps below, before the vector goes out of scope.
        Tween::value(3.0f, 0.1f, 1.0f, [&](float v) { values.push_back(v); }).ease(c.ease);
        world.step(2);
        EXPECT_NEAR(values.back(), 3.0f + (0.1f - 3.0f) * c.atQuarter, 1e-5f);
        world.step(3);
        EXPECT_EQ(box.position(), goal);
        EXPECT_EQ(values.back(), 0.1f);
        // One call for each update, at 0, 0.25, 0.5, 0.75 and 1 s, including the first, which
        // spends no time.
        EXPECT_EQ(values.size(), 5u);
    }
    // OutBack passes its target before settling, so eased fractions may not be assumed to stay
    // within 0 and 1.
    EXPECT_GT(applyEase(Ease::OutBack, 0.7f), 1.0f);
}

TEST_F(TweenTest, pausedTimeHoldsScaledTweensButNotOnesIgnoringTheTimeScale) {
    Transform& scaled = object("Scaled");
    Transform& real = object("Real");
    Tween::moveTo(scaled, {4, 0, 0}, 1.0f);
    Tween::moveTo(real, {4, 0, 0}, 1.0f).ignoreTimeScale();
    world.step();
    Time::setTimeScale(0.0f);
    world.step(2);
    EXPECT_TRUE(near(scaled.position(), Vec3::zero()));
    EXPECT_TRUE(near(real.position(), {2, 0, 0}));
    Time::setTimeScale(0.5f);
    // At half speed each frame adds 0.125 s, so two frames bring the scaled tween to a quarter of
    // the way, with nothing added while time stood still.
    world.step(2);
    EXPECT_TRUE(near(scaled.position(), {1, 0, 0}));
}

TEST_F(TweenTest, cancelledAndOrphanedTweensStopWithoutCompleting) {
    Transform& kept = object("Kept");
    Transform& doomed = object("Doomed");
    int completed = 0;
    TweenHandle cancelled = Tween::scaleTo(kept, {3, 3, 3}, 1.0f).onComplete([&] { ++completed; });
    TweenHandle orphan = Tween::moveTo(doomed, {5, 5, 5}, 1.0f).onComplete([&] { ++completed; });
    world.step(3);
    cancelled.cancel();
    world->destroy(doomed.object());
    world.step(3);
    // Cancelling leaves the value where it was: half way from 1 to 3 after three steps, neither
    // put back nor moved to the end.
    EXPECT_TRUE(near(kept.localScale(), {2, 2, 2}));
    EXPECT_FALSE(cancelled.isActive());
    EXPECT_FALSE(orphan.isActive());
    EXPECT_EQ(world->system<TweenSystem>().activeCount(), 0u);
    EXPECT_EQ(completed, 0);
    for (const LogEntry& entry : world.log().entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.message;

    Tween::moveTo(kept, {1, 0, 0}, 0.5f).onComplete([&] {
        ++completed;
        Tween::moveTo(kept, {2, 0, 0}, 0); // made during the update: applied in the next frame
    });
    // The third step reaches 0.5 s and completes the move, so the tween made in the callback has
    // to wait for the fourth.
    world.step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(near(kept.position(), {1, 0, 0}));
    world.step();
    EXPECT_TRUE(near(kept.position(), {2, 0, 0}));
}

TEST_F(TweenTest, moveUiDrivesAPositionThroughItsAccessorsUntilTheOwnerGoes) {
    auto& panel = world->createObject("Panel").addComponent<RectTransform>();
    panel.anchoredPosition = {-100, 20};
    auto get = [&] { return panel.anchoredPosition; };
    auto set = [&](Vec2 p) { panel.anchoredPosition = p; };
    // The accessors capture the panel by reference, so the panel is also passed as the owner that
    // ties the tween's life to it.
    Tween::moveUi(panel, get, set, {100, 20}, 1.0f);
    world.step(3);
    EXPECT_EQ(panel.anchoredPosition, Vec2(0, 20));

    world->destroy(panel.object());
    world.step(3);
    EXPECT_EQ(world->system<TweenSystem>().activeCount(), 0u);
}

TEST_F(TweenTest, aThrowingCallbackIsLoggedAndTheOtherTweensGoOn) {
    Transform& box = object("Box");
    // The throwing tween is made first, so the move behind it in the same update shows that the
    // exception did not end the loop.
    Tween::value(0, 1, 0, [](float) { throw std::runtime_error("broken fade"); });
    Tween::moveTo(box, {1, 0, 0}, 0);
    world.step();
    EXPECT_TRUE(world.log().contains("broken fade"));
    EXPECT_TRUE(near(box.position(), {1, 0, 0}));
}

} // namespace
} // namespace veradell::test
