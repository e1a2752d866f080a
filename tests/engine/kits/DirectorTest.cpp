/*
 * Plays timelines on a Director in quarter-second frames and checks which tracks and cues have
 * taken effect after a given number of them. A test fills the timeline, calls play(), which
 * already applies time zero, and then steps the world. Signals and the end event write their names
 * into one shared list, `fired`, so a single comparison covers their order, their number and what
 * is missing. Other tests cover stopping, scaled time, disabling in the middle of a play, and
 * camera, animation and sound cues.
 */
#include "engine/kits/Director.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

#include "../math/MathExpect.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// Quarter-second frames keep the times exact. Each test sets its timeline, then plays.
class DirectorTest : public ::testing::Test {
protected:
    DirectorTest() : world(0.25f) {
        SceneObject& object = world->createObject("Director");
        director = &object.addComponent<Director>();
        // Leaves the start to the test, which can fill the timeline first and then call play().
        director->playOnEnable = false;
        director->onEnd = [this] { fired.push_back("end"); };
    }

    void signal(float time, std::string name) {
        // The name is captured by value because the callback runs long after this call has
        // returned.
        director->timeline.signals.push_back({time, [this, name] { fired.push_back(name); }});
    }

    TestWorld world;
    Director* director = nullptr;
    std::vector<std::string> fired;
};

TEST_F(DirectorTest, aTransformTrackHitsItsKeysAndEasesBetweenThem) {
    SceneObject& actor = world->createObject("Actor");
    TransformTrack track{actor,
                         {{0.0f, {0, 0, 0}, Quat::identity()},
                          {1.0f, {10, 0, 0}, Quat::euler(0, 90, 0)},
                          {2.0f, {10, 0, 10}, Quat::euler(0, 90, 0)}}};
    director->timeline.duration = 2.5f;
    director->timeline.transforms.push_back(track);
    // The timeline already holds its own copy of the track, so changing the ease and target here
    // affects only the second one pushed.
    track.ease = Ease::InQuad;
    SceneObject& eased = world->createObject("Eased");
    track.target = eased;
    director->timeline.transforms.push_back(track);

    director->play();
    EXPECT_TRUE(near(actor.transform().position(), {0, 0, 0}));
    // At 0.5 s, halfway to the key at x = 10, the linear track stands at 5. The InQuad one stands
    // at 0.5 * 0.5 * 10 = 2.5.
    world.step(2);
    EXPECT_TRUE(near(actor.transform().position(), {5, 0, 0}));
    EXPECT_TRUE(near(eased.transform().position(), {2.5f, 0, 0}));
    EXPECT_TRUE(sameRotation(actor.transform().rotation(), Quat::euler(0, 45, 0), 1e-4f));
    world.step(2);
    EXPECT_TRUE(near(actor.transform().position(), {10, 0, 0}));
    EXPECT_TRUE(sameRotation(actor.transform().rotation(), Quat::euler(0, 90, 0), 1e-4f));
    world.step(2);
    EXPECT_TRUE(near(actor.transform().position(), {10, 0, 5}));
    // Two more seconds would reach 3.5 s, but the time stops at the duration of 2.5 s. The last
    // key, at 2 s, holds its pose from there on.
    world.step(8);
    EXPECT_TRUE(near(actor.transform().position(), {10, 0, 10}));
    EXPECT_FLOAT_EQ(director->time(), 2.5f);
}

TEST_F(DirectorTest, anActivationTrackShowsItsTargetFromStartUpToEnd) {
    SceneObject& actor = world->createObject("Actor");
    director->timeline.duration = 3.0f;
    director->timeline.activations.push_back({actor, 1.0f, 2.0f});
    // One entry per frame from time 0. The four true ones are 1.0, 1.25, 1.5 and 1.75 s: the start
    // is included, the end at 2.0 s is not.
    const bool expected[] = {false, false, false, false, true, true, true, true, false, false};
    director->play();
    // The state is read before each step, so the first entry is what play() itself left behind.
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(actor.activeSelf(), expected[frame]) << "at " << director->time();
        world.step();
    }
}

TEST_F(DirectorTest, cuesInALongFrameFireOnceEachInTimeOrderThenTheEndOnce) {
    director->timeline.duration = 1.0f;
    signal(0.0f, "start");
    // Added before the earlier cue "a", to show that time decides the order and not the place in
    // the list.
    signal(0.2f, "b");
    signal(0.1f, "a");
    signal(0.25f, "edge");
    signal(0.26f, "after edge");
    signal(1.0f, "last");
    director->play();
    EXPECT_EQ(fired, (std::vector<std::string>{"start"}));
    world.step();
    // The frame covers the time up to and including 0.25 s, so "edge" fires now and the cue at
    // 0.26 s waits for the next one.
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "a", "b", "edge"}));
    // Runs well past the end. The cue placed exactly at the duration still fires, before the end
    // event, and nothing repeats.
    world.step(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "a", "b", "edge", "after edge", "last", "end"}));
    EXPECT_FALSE(director->isPlaying());
}

TEST_F(DirectorTest, stoppingLeavesEverythingWhereItIsAndPlayingAgainStartsFromZero) {
    SceneObject& actor = world->createObject("Actor");
    director->timeline.duration = 2.0f;
    director->timeline.transforms.push_back({actor, {{0.0f, {0, 0, 0}, {}}, {2.0f, {8, 0, 0}, {}}}});
    signal(0.0f, "start");
    signal(1.5f, "late");
    director->play();
    world.step(2);
    director->stop();
    world.step(8);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_FLOAT_EQ(director->time(), 0.5f);
    // Stopped at 0.5 s of 2 s, so the actor stays a quarter of the way to x = 8.
    EXPECT_TRUE(near(actor.transform().position(), {2, 0, 0}));
    EXPECT_EQ(fired, (std::vector<std::string>{"start"}));

    director->play();
    // No frame has passed since play(), so the jump back to the first key happens inside the call.
    EXPECT_TRUE(near(actor.transform().position(), {0, 0, 0}));
    world.step(8);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "start", "late", "end"}));
}

TEST_F(DirectorTest, itPlaysOnScaledTime) {
    director->timeline.duration = 5.0f;
    director->play();
    Time::setTimeScale(0.0f);
    world.step(4);
    EXPECT_FLOAT_EQ(director->time(), 0.0f);
    Time::setTimeScale(2.0f);
    // Two frames of 0.25 s at double speed make 1 s.
    world.step(2);
    EXPECT_FLOAT_EQ(director->time(), 1.0f);
}

TEST_F(DirectorTest, enablingPlaysAndDisablingStops) {
    director->playOnEnable = true;
    director->timeline.duration = 5.0f;
    signal(0.0f, "start");
    // The director is enabled already, so it has to be switched off first for the next call to
    // count as enabling.
    director->setEnabled(false);
    EXPECT_FALSE(director->isPlaying());
    director->setEnabled(true);
    EXPECT_TRUE(director->isPlaying());
    world.step(4);
    director->setEnabled(false);
    EXPECT_FALSE(director->isPlaying());
    world.step(4);
    // The time stays at 1 s while disabled, and returns to 0 only when enabling starts a new play.
    EXPECT_FLOAT_EQ(director->time(), 1.0f);
    director->setEnabled(true);
    EXPECT_FLOAT_EQ(director->time(), 0.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "start"}));
}

TEST_F(DirectorTest, aSignalThatDisablesTheDirectorEndsThePlayWithoutTheEndEvent) {
    director->timeline.duration = 1.0f;
    director->timeline.signals.push_back({1.0f, [this] { director->setEnabled(false); }});
    // Due at the same moment as the signal that disables the director, and so is the end of the
    // timeline. Both must be dropped although their time has come.
    signal(1.0f, "after disable");
    director->play();
    world.step(6);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_TRUE(fired.empty());
}

TEST_F(DirectorTest, hidingItsOwnObjectStopsTheDirectorBeforeItsCues) {
    director->timeline.duration = 2.0f;
    director->timeline.activations.push_back({director->object(), 0.0f, 1.0f});
    // Falls in the frame that hides the object. It stays silent because activations are applied
    // before signals, and hiding the director's own object stops the play between the two.
    signal(1.0f, "after hiding");
    director->play();
    world.step(8);
    EXPECT_FALSE(director->object().activeSelf());
    EXPECT_FALSE(director->isPlaying());
    EXPECT_FLOAT_EQ(director->time(), 1.0f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(DirectorTest, aThrowingSignalIsLoggedAndTheRestStillFire) {
    director->timeline.duration = 0.5f;
    director->timeline.signals.push_back({0.25f, [] { throw std::runtime_error("broken cue"); }});
    signal(0.25f, "next");
    director->play();
    world.step(3);
    EXPECT_TRUE(world.log().contains("broken cue"));
    // The exception is caught per signal: the next cue at the same time and the end event still
    // come through.
    EXPECT_EQ(fired, (std::vector<std::string>{"next", "end"}));
}

TEST_F(DirectorTest, anEmptyTimelineEndsAsItStarts) {
    // The duration is zero, so the end fires inside play() without a frame being stepped.
    director->play();
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(fired, (std::vector<std::string>{"end"}));
}

TEST_F(DirectorTest, cameraCutsHandTheViewFromCameraToCamera) {
    Camera& wide = world->createObject("Wide").addComponent<Camera>();
    SceneObject& closeObject = world->createObject("Close");
    Camera& close = closeObject.addComponent<Camera>();
    // The cut has to activate this object as well, not just enable its camera.
    closeObject.setActive(false);
    director->timeline.duration = 2.0f;
    director->timeline.cameraCuts = {{0.0f, wide}, {1.0f, close}};
    director->play();
    EXPECT_TRUE(wide.isActiveAndEnabled());
    EXPECT_FALSE(close.isActiveAndEnabled());
    world.step(4);
    EXPECT_TRUE(close.isActiveAndEnabled());
    // The camera cut away from is switched off as a component, which is why this asks enabled()
    // and not whether its object is active.
    EXPECT_FALSE(wide.enabled());
}

TEST_F(DirectorTest, animationAndSoundCuesFireAtTheirTime) {
    auto& controller = world->createObject("Class").addComponent<AnimationController>();
    auto& speaker = world->createObject("Speaker").addComponent<AudioSource>();
    auto scream = std::make_shared<AudioClip>();
    scream->name = "scream";
    scream->length = 3.0f;
    int sounds = 0;
    director->timeline.duration = 2.0f;
    director->timeline.animations.push_back({1.0f, controller, "Class0", ""});
    director->timeline.sounds.push_back({0.5f, speaker, scream, [&sounds] { ++sounds; }});
    director->play();
    world.step();
    EXPECT_EQ(sounds, 0);
    EXPECT_FALSE(speaker.isPlaying());
    world.step();
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(speaker.isPlaying());
    EXPECT_EQ(speaker.clip, scream);
    // The log serves as the probe for the animation cue: at 0.5 s its trigger must not have
    // reached the controller yet.
    EXPECT_FALSE(world.log().contains("'Class0'"));
    world.step(2);
    // The controller has no graph, so the trigger it was given is reported.
    EXPECT_TRUE(world.log().contains("'Class0'"));
    world.step(8);
    EXPECT_EQ(sounds, 1);
}

} // namespace
} // namespace veradell::test
