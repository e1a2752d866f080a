/*
 * Checks a trigger box that plays a timeline once when the player walks in. On entry the activator
 * switches off its box, the camera rig, the character, the touch controls and the sky's time, and
 * enables the director; a signal at the timeline's end calls ReactiveCamera, which gives back all
 * of these but the box. The tests teleport a character in and out of the box and read the state on
 * both sides of that signal.
 */
#include "game/character/MotorWorld.h"

#include "engine/input/Controllers.h"
#include "engine/kits/Director.h"
#include "engine/kits/SkySystem.h"
#include "game/core/GameState.h"
#include "game/npc/CutSceneActivator.h"

#include <gtest/gtest.h>

namespace veradell::test {
namespace cut_scene_activator_test {

using engine::Vec3;
using game::CutSceneActivator;

constexpr float kTimelineSeconds = 2.0f;
const Vec3 kInBox{5.0f, 0.0f, 0.0f};
const Vec3 kAway{-5.0f, 0.0f, 0.0f};

// A cut-scene box at x = 5 whose two-second timeline calls the activator
// back at its end, the hub with the player and the game camera, and a sky.
class CutSceneActivatorTest : public MotorWorld {
protected:
    CutSceneActivatorTest() {
        hub = &tw->createObject("GameState").addComponent<game::GameState>();
        rig = &tw->createObject("CameraRig");
        hub->MainCameraGame = *rig;
        sky = &tw->createObject("Sky").addComponent<engine::SkySystem>();

        director = &tw->createObject("Timeline").addComponent<engine::Director>();
        director->timeline.duration = kTimelineSeconds;
        // Disabled at first, so the enabled flag shows the activator's work: on at entry, off
        // again after the signal.
        director->setEnabled(false);
        engine::SceneObject& trigger = tw->createObject("CutSceneBox");
        // Raised by half its height of 2, the box covers x 4 to 6 and y 0 to 2; a player at kAway,
        // x = -5, is nine units from its near face.
        trigger.transform().setPosition(kInBox + Vec3(0.0f, 1.0f, 0.0f));
        box = &trigger.addComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2.0f, 2.0f, 2.0f};
        activator = &trigger.addComponent<CutSceneActivator>();
        activator->TriggerBox = *box;
        activator->Director = *director;
        engine::Ref<CutSceneActivator> back(*activator);
        // Placed at the very end of the timeline. Nothing else in this scene calls ReactiveCamera,
        // so without the signal the player would stay frozen.
        director->timeline.signals.push_back({kTimelineSeconds, [back] { back->ReactiveCamera(); }});

        motor = &character("Player", kAway);
        // The tag is what marks the body as the player: with "NPC" in its place the box does not
        // react.
        motor->object().setTag("Player");
        hub->CurrentPlayer = motor->object();
        tw.step();
    }

    void standAt(Vec3 feet) {
        motor->getComponent<engine::CharacterCapsule>()->teleport(feet + Vec3(0.0f, 0.08f, 0.0f));
        // Three steps leave the physics time to report the overlap before a test looks.
        tw.step(3);
    }

    game::GameState* hub = nullptr;
    engine::SceneObject* rig = nullptr;
    engine::SkySystem* sky = nullptr;
    engine::Director* director = nullptr;
    engine::BoxCollider* box = nullptr;
    CutSceneActivator* activator = nullptr;
    game::Character* motor = nullptr;
};

TEST_F(CutSceneActivatorTest, walkingInFreezesThePlayerAndTheDayUntilTheTimelineGivesThemBack) {
    standAt(kInBox);
    EXPECT_TRUE(activator->EventIsOn);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_FALSE(motor->enabled());
    EXPECT_FALSE(motor->isPlayer);
    EXPECT_TRUE(director->enabled());
    EXPECT_TRUE(director->isPlaying());
    EXPECT_FALSE(sky->timeProgress);
    EXPECT_FALSE(engine::Controllers::touchControlsEnabled());

    // Stops near 1.8 s, with the signal at 2.0 s still ahead; the next 0.3 s carry the timeline
    // past it.
    tw.stepSeconds(kTimelineSeconds - 0.2f);
    EXPECT_TRUE(activator->EventIsOn);
    tw.stepSeconds(0.3f);
    EXPECT_FALSE(activator->EventIsOn);
    EXPECT_FALSE(director->enabled());
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_TRUE(motor->enabled());
    EXPECT_TRUE(motor->isPlayer);
    EXPECT_TRUE(sky->timeProgress);
    EXPECT_TRUE(engine::Controllers::touchControlsEnabled());
    EXPECT_FALSE(box->enabled()); // it plays once
}

TEST_F(CutSceneActivatorTest, walkingInASecondTimeDoesNothing) {
    standAt(kInBox);
    tw.stepSeconds(kTimelineSeconds + 0.2f);
    standAt(kAway);
    // The first entry left the box disabled, so this one finds no trigger to set off.
    standAt(kInBox);
    EXPECT_FALSE(activator->EventIsOn);
    EXPECT_FALSE(director->enabled());
    EXPECT_TRUE(motor->enabled());
}

TEST_F(CutSceneActivatorTest, somethingElseWalkingInDoesNothing) {
    motor->object().setTag("NPC");
    standAt(kInBox);
    EXPECT_FALSE(activator->EventIsOn);
    // A body that is not the player must not use up the box, which can play only once.
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(motor->enabled());
}

} // namespace cut_scene_activator_test
} // namespace veradell::test
