/*
 * Measures the player's movement in the Playground scene against fixed numbers: jogging, jumping,
 * falling, swimming and climbing stairs, and also a dummy that falls and gets up. The fixture
 * loads the scene and finds the player's Character; tests hold keys, step the world and compare
 * positions and speeds. Held keys stay down until release is called, so most tests simply leave
 * them pressed to the end. The expected values rest on the fixed frame time, so a change to it
 * shifts them.
 */
#include "game/GameTestWorld.h"

#include "content/Playground.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/character/Character.h"
#include "game/character/CharacterStateBase.h"
#include "game/character/GroundedCharacterState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace veradell::test {
namespace {

using engine::Key;
using engine::Vec3;

// The Playground scene loaded and started, its player standing at the origin.
class PlaygroundTest : public ::testing::Test {
protected:
    PlaygroundTest() {
        content::definePlayground(tw.world());
        tw->scenes().load(content::kPlaygroundScene);
        tw.step(10);
        engine::SceneObject* player = tw->find("Player");
        // A constructor cannot use a fatal assertion, so a missing player leaves motor null. Tests
        // that use motor or feet therefore assert it first.
        motor = player ? player->getComponent<game::Character>() : nullptr;
    }

    void hold(Key key) { tw->system<engine::InputSystem>().pressKey(key); }
    void release(Key key) { tw->system<engine::InputSystem>().releaseKey(key); }
    Vec3 feet() const { return motor->transform().position(); }

    GameTestWorld tw;
    game::Character* motor = nullptr;
};

TEST_F(PlaygroundTest, thePlayerStandsAtTheStartWithTheCameraBehindIt) {
    ASSERT_NE(motor, nullptr);
    EXPECT_NEAR(feet().y, 0.0f, 0.1f);
    EXPECT_TRUE(motor->IsGrounded());
    // The states are shared objects, so the current one is recognised by its address.
    EXPECT_EQ(&motor->CurrentState(), &game::CharacterStateBase::GROUNDED_STATE);
    // Three metres of arm behind the head, plus the near plane.
    tw.stepSeconds(1.0f);
    const Vec3 lens = tw->find("Main Camera")->transform().position();
    EXPECT_NEAR(lens.z, -3.3f, 0.05f);
    EXPECT_NEAR(lens.y, 1.6f, 0.1f);
}

TEST_F(PlaygroundTest, twoSecondsOfWJogAboutSevenMetresAndTheWallStopsMore) {
    ASSERT_NE(motor, nullptr);
    const Vec3 start = feet();
    hold(Key::W);
    tw.stepSeconds(2.0f);
    // Two seconds at the full 4 m/s would give 8 m; the missing 0.8 m is spent getting up to
    // speed.
    EXPECT_NEAR(feet().z - start.z, 7.2f, 0.3f);
    EXPECT_NEAR(feet().x - start.x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(motor->currentHorizontalSpeed, 4.0f);

    // Five seconds of jogging would go well past z 12, so the wall must be what holds the player.
    // The feet stop 0.3 to 0.5 m short of it because the capsule has a width.
    tw.stepSeconds(3.0f);
    EXPECT_LT(feet().z, 12.0f - 0.3f);
    EXPECT_GT(feet().z, 12.0f - 0.5f);
    EXPECT_LT(motor->HorizontalSpeed(), 0.1f);
    // The camera has followed.
    EXPECT_NEAR(tw->find("CameraRig")->transform().position().z, feet().z, 0.1f);
}

TEST_F(PlaygroundTest, spaceJumpsAndLands) {
    ASSERT_NE(motor, nullptr);
    const float standing = feet().y;
    hold(Key::Space);
    tw.step();
    release(Key::Space);
    float peak = standing;
    // The flight takes about 2 * 10 / 27 = 0.74 s, some 45 frames, so sixty include the landing.
    // An ideal arc would peak at 100 / 54 = 1.85 m; moving in whole frames adds about half a frame
    // at 10 m/s, 0.08 m.
    for (int frame = 0; frame < 60; ++frame) {
        tw.step();
        peak = std::max(peak, feet().y);
    }
    // 10 m/s up against 27 m/s², stepped at 60 frames a second.
    EXPECT_NEAR(peak - standing, 1.94f, 0.05f);
    EXPECT_NEAR(feet().y, standing, 1e-3f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_EQ(&motor->CurrentState(), &game::CharacterStateBase::GROUNDED_STATE);
}

TEST_F(PlaygroundTest, walkingOffTheLedgeFallsAtTwentySevenUpToThirtyEight) {
    ASSERT_NE(motor, nullptr);
    hold(Key::A);
    // Caps the wait at 300 frames, or five seconds, so a player who never leaves the ground fails
    // the next assertion instead of looping for ever.
    int guard = 0;
    while (motor->IsGrounded() && guard++ < 300) tw.step();
    ASSERT_LT(feet().x, -6.9f);

    std::vector<float> speeds;
    while (!motor->IsGrounded() && speeds.size() < 300) {
        tw.step();
        speeds.push_back(motor->VerticalSpeed());
    }
    // Makes sure that the samples up to index 40 exist before they are read.
    ASSERT_GT(speeds.size(), 60u);
    // At 60 frames a second this is 0.45 m/s. Reaching 38 m/s takes about 84 such frames, so
    // samples 10 and 40 both lie in the part of the fall that is still speeding up.
    const float perFrame = 27.0f * tw.dt;
    EXPECT_NEAR(speeds[10] - speeds[9], -perFrame, 1e-3f);
    EXPECT_NEAR(speeds[40] - speeds[39], -perFrame, 1e-3f);
    EXPECT_NEAR(*std::min_element(speeds.begin(), speeds.end()), -38.0f, 1e-2f);
    EXPECT_NEAR(feet().y, -40.0f, 0.1f);
}

TEST_F(PlaygroundTest, enteringTheWaterSetsTheSwimSpeeds) {
    ASSERT_NE(motor, nullptr);
    hold(Key::D);
    int guard = 0;
    while (!motor->isSwimming && guard++ < 300) tw.step();
    ASSERT_TRUE(motor->isSwimming);
    EXPECT_FLOAT_EQ(motor->movementSettings.walkSpeed, 1.7f);
    EXPECT_FLOAT_EQ(motor->movementSettings.jogSpeed, 1.7f);
    EXPECT_FLOAT_EQ(motor->movementSettings.sprintSpeed, 1.7f);
    // The player enters at jogging speed, so a second is left for it to slow down to the new
    // limit.
    tw.stepSeconds(1.0f);
    EXPECT_NEAR(motor->HorizontalSpeed(), 1.7f, 0.05f);
}

TEST_F(PlaygroundTest, holdingSClimbsTheStairsToTheLanding) {
    ASSERT_NE(motor, nullptr);
    hold(Key::S);
    // Ten seconds at most, where 13 m of jogging needs little more than three, which leaves room
    // for a slower climb.
    int guard = 0;
    while (feet().z > -13.0f && guard++ < 600) tw.step();
    EXPECT_LT(feet().z, -13.0f);
    // The landing's top is 1.5 m up; the capsule rests on its skin.
    EXPECT_NEAR(feet().y, 1.5f + motor->getComponent<engine::CharacterCapsule>()->skinWidth, 0.05f);
    EXPECT_TRUE(motor->IsGrounded());
}

TEST_F(PlaygroundTest, spaceKnocksTheDummyDownAndItStandsUpAgain) {
    engine::SceneObject* dummy = tw->find("RagdollDummy");
    ASSERT_NE(dummy, nullptr);
    engine::Transform* head = dummy->transform().find("Hips/Spine/Chest/Neck/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_NEAR(head->position().y, 1.6f, 1e-3f);
    hold(Key::Space);
    tw.step();
    release(Key::Space);
    tw.stepSeconds(1.5f);
    EXPECT_LT(head->position().y, 0.6f) << "lying after the key";
    tw.stepSeconds(0.55f); // up at 2 s, then 0.6 s of blending
    // Together with the first step this makes about 2.67 s since the key, just past the 2.6 s at
    // which the blend ends.
    tw.stepSeconds(0.6f);
    EXPECT_NEAR(head->position().y, 1.6f, 0.01f) << "standing again";
    for (const char* bone : {"Hips/Spine/Chest/Neck/Head", "Hips/LeftUpperLeg/LeftLowerLeg"}) {
        engine::Transform* limb = dummy->transform().find(bone);
        ASSERT_NE(limb, nullptr);
        // The box is taken to be the bone's last child, so a child added after it would be
        // measured instead.
        engine::Transform* look = limb->child(limb->childCount() - 1);
        EXPECT_LT(engine::Quat::angle(look->rotation(), limb->rotation()), 0.5f) << "the box sits on its bone";
    }
}

} // namespace
} // namespace veradell::test
