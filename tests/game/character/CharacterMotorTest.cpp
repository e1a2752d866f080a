/*
 * Drives a Character frame by frame in a small physics world and checks its speeds, gaits, state
 * changes, turning, swimming and the values handed to its animator. A test places a request on the
 * motor (MoveVector for a player, Move for a non-player, or a key press) and then steps the world,
 * because requests set targets and the steps turn them into motion. Two further fixtures build on
 * the first: one adds a water trigger, the other an animator graph holding just parameters. Many
 * expected numbers are worked out from the frame time, so changing the step length or a default
 * motor setting shifts them.
 */
#include "game/character/MotorWorld.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/VirtualInput.h"
#include "game/character/CharacterAnimator.h"
#include "game/character/CharacterStateBase.h"
#include "game/character/GroundedCharacterState.h"
#include "game/character/InAirCharacterState.h"
#include "game/character/JumpingCharacterState.h"
#include "game/core/GameState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace veradell::test {
namespace {

using engine::Key;
using engine::Vec3;
using game::Character;
using game::CharacterStateBase;
using game::ICharacterState;

// MotorWorld supplies the stepped world and helpers such as character(), box(), press() and
// stepUntil(). This class adds the state accessors and the settled player that many tests start
// from.
class CharacterMotorTest : public MotorWorld {
protected:
    // Tests compare the address of CurrentState() with these references. That works because the
    // states are static objects shared by player and non-player alike, not one object per
    // character.
    static ICharacterState& grounded() { return CharacterStateBase::GROUNDED_STATE; }
    static ICharacterState& jumping() { return CharacterStateBase::JUMPING_STATE; }
    static ICharacterState& inAir() { return CharacterStateBase::IN_AIR_STATE; }

    // A player standing on the floor, settled in its grounded state.
    Character& standingPlayer(Vec3 feet = Vec3::zero()) {
        Character& motor = character("Player", feet);
        // Being grounded is a result of stepping, not of placement, so these frames have to run
        // before a test reads a resting position or presses jump.
        tw.step(5);
        EXPECT_TRUE(motor.IsGrounded());
        return motor;
    }

    // Holds Space for a single frame: the release follows the step, so that frame sees the key
    // down and the next one sees it up. A test that wants the key held calls press() alone.
    void pressJump() {
        press(Key::Space);
        tw.step();
        release(Key::Space);
    }
};

TEST_F(CharacterMotorTest, theHorizontalSpeedClimbsByTheAccelerationAndSnapsWithinATenth) {
    // With a tenth of a second per frame, an acceleration of 10 m/s per second adds exactly 1 m/s
    // each step, which keeps the expected speeds round.
    tw.dt = 0.1f;
    Character& motor = standingPlayer();
    motor.MoveVector({0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, 4.0f);
    tw.step();
    EXPECT_FLOAT_EQ(motor.currentHorizontalSpeed, 1.0f);
    EXPECT_NEAR(motor.transform().position().z, 0.1f, 1e-3f); // moved at this frame's speed
    tw.step();
    EXPECT_FLOAT_EQ(motor.currentHorizontalSpeed, 2.0f);

    // The gap from 2.0 to 2.05 is smaller than a tenth, so the speed takes the target's value. A
    // plain step of 1 m/s would overshoot to 3.0.
    motor.targetHorizontalSpeed = 2.05f;
    tw.step();
    EXPECT_FLOAT_EQ(motor.currentHorizontalSpeed, 2.05f);
}

TEST_F(CharacterMotorTest, aZeroMoveKeepsTheDirectionAndGlidesToAHalt) {
    Character& motor = standingPlayer();
    motor.MoveVector({1.0f, 0.0f, 0.0f});
    // Reaching 4 m/s takes 0.4 s, or 24 frames, so 60 frames leave the speed settled before the
    // glide is measured.
    tw.step(60);
    ASSERT_FLOAT_EQ(motor.currentHorizontalSpeed, 4.0f);
    const float x = motor.transform().position().x;

    motor.MoveVector(Vec3::zero());
    // The old direction has to survive a zero input, because the remaining speed is applied along
    // it. With a zero direction the body would stop dead instead of gliding.
    EXPECT_EQ(motor.moveVector, Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, 0.0f);
    const int frames = stepUntil([&] { return motor.currentHorizontalSpeed == 0.0f; });
    EXPECT_NEAR(frames, 24, 1); // 4 m/s at 10 m/s per second
    // Braking from 4 m/s at 10 m/s per second covers 4² / (2 · 10) = 0.8 m.
    EXPECT_NEAR(motor.transform().position().x - x, 0.8f, 0.1f);
    EXPECT_NEAR(motor.transform().forward().x, 1.0f, 1e-3f);
}

// The target speed is picked in bands of input length, not in proportion to it. While jogging, a
// length of 0.4 asks for 2 m/s, both 0.8 and 1.0 ask for 4, and 1.2 asks for 6. The stored
// direction is normalized, so the length affects the speed alone.
TEST_F(CharacterMotorTest, theInputLengthAndTheGaitChooseTheTargetSpeed) {
    Character& motor = character("Player", Vec3::zero());
    enum class Gait { Walk, Jog, Sprint };
    struct Case {
        Gait gait;
        Vec3 input;
        float target;
        Vec3 stored;
    };
    // The rows share one motor and depend on their order: the last row expects the direction left
    // behind by the sprint row before it.
    const std::vector<Case> cases{
        {Gait::Jog, {0.0f, 0.0f, 0.4f}, 2.0f, {0.0f, 0.0f, 1.0f}},
        {Gait::Jog, {0.0f, 0.0f, 0.8f}, 4.0f, {0.0f, 0.0f, 1.0f}},
        {Gait::Jog, {0.6f, 0.0f, 0.8f}, 4.0f, {0.6f, 0.0f, 0.8f}},
        {Gait::Jog, {0.0f, 0.0f, 1.2f}, 6.0f, {0.0f, 0.0f, 1.0f}},
        {Gait::Walk, {1.0f, 0.0f, 0.0f}, 2.0f, {1.0f, 0.0f, 0.0f}},
        {Gait::Sprint, {0.0f, 0.0f, -1.0f}, 6.0f, {0.0f, 0.0f, -1.0f}},
        {Gait::Jog, Vec3::zero(), 0.0f, {0.0f, 0.0f, -1.0f}}, // the last direction stays
    };
    for (const Case& c : cases) {
        if (c.gait == Gait::Walk) motor.IsWalking(true);
        if (c.gait == Gait::Jog) motor.IsJogging(true);
        if (c.gait == Gait::Sprint) motor.IsSprinting(true);
        // Values that no row expects, so a call that failed to write the target or the vertical
        // speed would show up. The vertical speed ends at -9, the downward push of a grounded
        // character.
        motor.targetHorizontalSpeed = 99.0f;
        motor.currentVerticalSpeed = 5.0f;
        motor.MoveVector(c.input);
        EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, c.target) << c.input.z;
        EXPECT_EQ(motor.moveVector, c.stored) << c.input.z;
        EXPECT_FLOAT_EQ(motor.currentVerticalSpeed, -9.0f);
    }

    // A tiny input asks for no new speed and is stored as it is.
    motor.maxHorizontalSpeed = 1.0f;
    // A length of 0.005 is treated differently from an exact zero: it neither changes the target
    // nor gets normalized. The maximum of 1.0 differs from the 3.0 set here, so a target taken
    // from the maximum would be noticed.
    motor.targetHorizontalSpeed = 3.0f;
    motor.MoveVector({0.0f, 0.0f, 0.005f});
    EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, 3.0f);
    EXPECT_EQ(motor.moveVector, Vec3(0.0f, 0.0f, 0.005f));
}

// The two entry points are split by the player flag, the last argument of character(). The wrong
// call for a kind of character leaves its target speed at 0, while the right one sets the jog
// speed of 4.
TEST_F(CharacterMotorTest, onlyPlayersTakeMoveVectorsAndOnlyOthersTakeMoves) {
    Character& walker = character("Walker", {5.0f, 0.0f, 0.0f}, false);
    walker.MoveVector({0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(walker.targetHorizontalSpeed, 0.0f);
    EXPECT_EQ(walker.moveVector, Vec3::zero());
    EXPECT_EQ(walker.Move({1.0f, 0.0f, 0.0f}), Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(walker.targetHorizontalSpeed, 4.0f);

    Character& player = character("Player", Vec3::zero());
    player.currentVerticalSpeed = 3.0f;
    // Move returns zero to a player and asks for no speed, yet it still resets the vertical speed
    // to -9. The refusal therefore does not leave the motor entirely untouched.
    EXPECT_EQ(player.Move({1.0f, 0.0f, 0.0f}), Vec3::zero());
    EXPECT_FLOAT_EQ(player.targetHorizontalSpeed, 0.0f);
    EXPECT_FLOAT_EQ(player.currentVerticalSpeed, -9.0f);
}

// An attack blocks movement through the direction, not the speed: MoveVector stores a zero
// direction and leaves the target at 4. The current speed goes on climbing, but speed times a zero
// direction moves nothing.
TEST_F(CharacterMotorTest, duringAnAttackInputLeavesThePlayerStandingWhileTheSpeedFollowsTheOldTarget) {
    Character& motor = standingPlayer();
    motor.MoveVector({0.0f, 0.0f, 1.0f});
    motor.player->isAttacking = true;
    const Vec3 start = motor.transform().position();
    motor.MoveVector({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(motor.moveVector, Vec3::zero());
    EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, 4.0f);
    // Thirty frames exceed the 24 needed to reach 4 m/s, so the speed is at its target while the
    // position has not changed.
    tw.step(30);
    EXPECT_FLOAT_EQ(motor.currentHorizontalSpeed, 4.0f);
    EXPECT_NEAR(motor.transform().position().x, start.x, 1e-4f);
    EXPECT_NEAR(motor.transform().position().z, start.z, 1e-4f);
}

// The steps build on each other and no frame is run between them, because a grounded frame changes
// the gait by itself, as the next test shows.
TEST_F(CharacterMotorTest, settingAGaitMakesItTheOnlyOneAndClearingWalkOrJogTouchesNothingElse) {
    Character& motor = character("Player", Vec3::zero());
    struct Step {
        void (*change)(Character&);
        bool walking, jogging, sprinting;
        float maxSpeed;
    };
    // Clearing sprint falls back to jogging unless the character walks, in which case walking
    // stays. Clearing walk or jog drops the flag and keeps the old maximum speed, so a motor can
    // have no gait at all with a maximum of 2 or 4. ToggleWalk goes to walking from that state and
    // from walking to jogging.
    const std::vector<Step> steps{
        {[](Character&) {}, false, true, false, 4.0f},
        {[](Character& c) { c.IsWalking(true); }, true, false, false, 2.0f},
        {[](Character& c) { c.IsWalking(false); }, false, false, false, 2.0f}, // only the flag
        {[](Character& c) { c.IsSprinting(false); }, false, true, false, 4.0f},
        {[](Character& c) { c.IsSprinting(true); }, false, false, true, 6.0f},
        {[](Character& c) { c.IsSprinting(false); }, false, true, false, 4.0f},
        {[](Character& c) { c.IsJogging(false); }, false, false, false, 4.0f},
        {[](Character& c) { c.ToggleWalk(); }, true, false, false, 2.0f},
        {[](Character& c) { c.IsSprinting(false); }, true, false, false, 2.0f},
        {[](Character& c) { c.ToggleWalk(); }, false, true, false, 4.0f},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change(motor);
        EXPECT_EQ(motor.isWalking, steps[i].walking) << "step " << i;
        EXPECT_EQ(motor.isJogging, steps[i].jogging) << "step " << i;
        EXPECT_EQ(motor.isSprinting, steps[i].sprinting) << "step " << i;
        EXPECT_FLOAT_EQ(motor.maxHorizontalSpeed, steps[i].maxSpeed) << "step " << i;
    }
}

TEST_F(CharacterMotorTest, aPlayerNoLongerWalkingJogsFromTheNextGroundedFrame) {
    Character& motor = standingPlayer();
    motor.IsWalking(true);
    tw.step();
    ASSERT_TRUE(motor.isWalking);
    // This leaves no gait set and a maximum of 2 m/s. The grounded frame that follows fills the
    // gap with jogging, so a later MoveVector asks for 4 again.
    motor.IsWalking(false);
    tw.step();
    EXPECT_TRUE(motor.isJogging);
    EXPECT_FALSE(motor.isWalking);
    motor.MoveVector({0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, 4.0f);
}

TEST_F(CharacterMotorTest, theSprintButtonSprintsForOneFrameOnly) {
    Character& motor = standingPlayer();
    // The button named Jump drives the sprint here, and on its own it leaves the character in its
    // grounded state. The test does not release it, yet the following frame is back to jogging.
    tw->system<engine::VirtualInputSystem>().setButtonDown("Jump");
    tw.step();
    EXPECT_TRUE(motor.isSprinting);
    EXPECT_FLOAT_EQ(motor.maxHorizontalSpeed, 6.0f);
    EXPECT_EQ(&motor.CurrentState(), &grounded()); // no jump without action one
    tw.step();
    EXPECT_TRUE(motor.isJogging);
    EXPECT_FALSE(motor.isSprinting);
}

TEST_F(CharacterMotorTest, aFallGainsTwentySevenPerSecondUpToThirtyEight) {
    Character& motor = character("Player", {0.0f, 60.0f, 0.0f});
    // The first frame just switches to the air state with a vertical speed of 0. Gravity counts
    // from the next frame, which is why frame 0 below already expects one step of it.
    tw.step();
    EXPECT_EQ(&motor.CurrentState(), &inAir());
    EXPECT_FLOAT_EQ(motor.VerticalSpeed(), 0.0f);

    std::vector<float> speeds;
    // The limit of 38 m/s is reached after 38 / 27 = 1.41 s, about 85 frames, so 100 frames
    // include some at the limit. The fall has covered roughly 37 m by then, well short of the
    // floor 60 m below.
    for (int frame = 0; frame < 100; ++frame) {
        tw.step();
        speeds.push_back(motor.VerticalSpeed());
    }
    for (int frame : {0, 29, 59}) {
        // Frame 0 gives -0.45, frame 29 gives -13.5 and frame 59 gives -27, each before the limit
        // applies.
        const float expected = -27.0f * static_cast<float>(frame + 1) * tw.dt;
        EXPECT_NEAR(speeds[static_cast<std::size_t>(frame)], expected, 0.01f) << "frame " << frame;
    }
    // The smallest sample shows that no frame overshoots the limit, and the last one shows that
    // the speed stays there.
    EXPECT_NEAR(*std::min_element(speeds.begin(), speeds.end()), -38.0f, 1e-3f);
    EXPECT_NEAR(speeds.back(), -38.0f, 1e-3f);

    stepUntil([&] { return motor.IsGrounded(); });
    EXPECT_NEAR(motor.transform().position().y, 0.0f, 0.1f);
    // The capsule reports ground first and the state follows, so the grounded state is expected
    // one frame after landing.
    tw.step();
    EXPECT_EQ(&motor.CurrentState(), &grounded());
}

TEST_F(CharacterMotorTest, aJumpRisesAtTheJumpForceAndStaysJumpingUntilItLands) {
    Character& motor = standingPlayer();
    ASSERT_TRUE(motor.IsGrounded());
    const float standing = motor.transform().position().y;
    // Space is deliberately not released, so that the landing at the end happens with the key
    // still down.
    press(Key::Space);
    tw.step();
    EXPECT_EQ(&motor.CurrentState(), &jumping());
    EXPECT_NEAR(motor.VerticalSpeed(), 10.0f, 1e-3f);

    float peak = 0.0f;
    const int frames = stepUntil([&] {
        peak = std::max(peak, motor.transform().position().y);
        if (!motor.IsGrounded()) {
            EXPECT_EQ(&motor.CurrentState(), &jumping());
        }
        return motor.IsGrounded();
    });
    // 10 m/s up against 27 m/s², stepped at 60 frames a second.
    EXPECT_NEAR(peak - standing, 1.94f, 0.05f);
    EXPECT_NEAR(static_cast<float>(frames) * tw.dt, 20.0f / 27.0f, 0.1f);

    // Landed with Space still held: no second jump.
    tw.step(5);
    EXPECT_EQ(&motor.CurrentState(), &grounded());
    EXPECT_TRUE(motor.IsGrounded());
}

TEST_F(CharacterMotorTest, anOpenConversationKeepsThePlayerFromJumping) {
    auto& hub = tw->createObject("GameState").addComponent<game::GameState>();
    Character& motor = standingPlayer();
    // The hub's flag is set after the player has settled, so the ground contact is already there
    // and the conversation is what holds the jump back.
    hub.playerIsTalking = true;
    pressJump();
    tw.step(3);
    EXPECT_EQ(&motor.CurrentState(), &grounded());
    EXPECT_TRUE(motor.IsGrounded());
}

TEST_F(CharacterMotorTest, aCeilingStopsTheJumpsBuiltUpSpeed) {
    box("Ceiling", {0.0f, 2.75f, 0.0f}, {4.0f, 0.5f, 4.0f}); // half a metre above the head
    Character& motor = standingPlayer();
    pressJump();
    ASSERT_GT(stepUntil([&] { return any(motor.Controller().collisionFlags() & engine::CollisionFlags::Above); }, 30),
              0);
    // Gravity works on the speed achieved against the ceiling, so the fall
    // starts at once instead of after the jump's 10 m/s have run out.
    EXPECT_LE(stepUntil([&] { return motor.VerticalSpeed() < 0.0f; }, 30), 3);
    EXPECT_LE(motor.transform().position().y, 0.5f + 1e-3f);
}

TEST_F(CharacterMotorTest, aPlayerWalkingOffALedgeFallsFromNoVerticalSpeed) {
    // The top of the shelf lies at 4.5 + 0.5 = 5 m, the height of the player's feet, and its edge
    // is 2 m from the centre along x.
    box("Shelf", {0.0f, 4.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    Character& motor = standingPlayer({0.0f, 5.0f, 0.0f});
    motor.MoveVector({1.0f, 0.0f, 0.0f});
    const int frames = stepUntil([&] { return &motor.CurrentState() == &inAir(); }, 120);
    ASSERT_GT(frames, 0);
    // While grounded the motor pushes down with -9. That push must not carry over into the fall,
    // or the character would drop off the edge at 9 m/s instead of starting from rest.
    EXPECT_FLOAT_EQ(motor.VerticalSpeed(), 0.0f);
    EXPECT_GT(motor.HorizontalSpeed(), 3.0f);
    tw.step();
    EXPECT_NEAR(motor.VerticalSpeed(), -27.0f * tw.dt, 1e-3f);
    stepUntil([&] { return motor.IsGrounded(); });
    EXPECT_NEAR(motor.transform().position().y, 0.0f, 0.1f);
}

// A non-player keeps the grounded state through the whole fall, so for it the state says nothing
// about ground contact; IsGrounded() does. The Space key still switches its state, though it gives
// no lift.
TEST_F(CharacterMotorTest, aNonPlayerStaysGroundedOffALedgeButTheJumpInputMakesItJumpUntilGrounded) {
    box("Shelf", {0.0f, 4.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    Character& walker = character("Walker", {0.0f, 5.0f, 0.0f}, false);
    tw.step(3);
    walker.Move({1.0f, 0.0f, 0.0f});
    bool leftGround = false;
    stepUntil([&] {
        EXPECT_EQ(&walker.CurrentState(), &grounded());
        // The walker starts on the shelf, already grounded. Remembering that it once left the
        // ground keeps the loop from ending before the fall.
        leftGround = leftGround || !walker.IsGrounded();
        return leftGround && walker.IsGrounded();
    });
    EXPECT_TRUE(leftGround);
    EXPECT_NEAR(walker.transform().position().y, 0.0f, 0.1f);
    walker.Move(Vec3::zero());
    tw.step(10);

    const float y = walker.transform().position().y;
    press(Key::Space);
    tw.step();
    EXPECT_EQ(&walker.CurrentState(), &jumping());
    EXPECT_LE(walker.transform().position().y, y + 1e-4f); // a non-player gets no upward speed
    // Since the walker got no upward speed it is still on the floor, so the jumping state ends in
    // the very next frame.
    tw.step();
    EXPECT_EQ(&walker.CurrentState(), &grounded());
}

TEST_F(CharacterMotorTest, jumpGivesOnlyAPlayerTheJumpForce) {
    Character& player = character("Player", Vec3::zero());
    Character& walker = character("Walker", {5.0f, 0.0f, 0.0f}, false);
    tw.step(5);
    // Read after settling rather than assumed to be zero, because a grounded character may carry a
    // downward speed. Jump acts at once, so no frame is run before the checks.
    const float walkerSpeed = walker.currentVerticalSpeed;
    player.Jump();
    walker.Jump();
    EXPECT_FLOAT_EQ(player.currentVerticalSpeed, player.movementSettings.jumpForce);
    EXPECT_FLOAT_EQ(walker.currentVerticalSpeed, walkerSpeed);
}

// With smoothing, one frame turns the body by the share smoothing · dt of the remaining angle: 15
// / 60 = 0.25, so 22.5 of 90 degrees. A smoothing of 0 means no delay, not no turning.
TEST_F(CharacterMotorTest, theBodyTurnsTowardsTheMotionUnlessOnTheSelector) {
    struct Case {
        float smoothing;
        bool onSelector;
        bool orient;
        float expectedYaw; // after one frame moving along +x
    };
    const float dt = 1.0f / 60.0f;
    const std::vector<Case> cases{
        {15.0f, false, true, 90.0f * 15.0f * dt}, // a quarter of the way
        {0.0f, false, true, 90.0f},               // at once
        {15.0f, true, true, 0.0f},
        {15.0f, false, false, 0.0f},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Earlier characters stay in the world, so each new one stands 3 m further along x to keep
        // clear of them.
        Character& motor = character("Turner" + std::to_string(i), {3.0f * static_cast<float>(i), 0.0f, 0.0f});
        motor.rotationSettings.rotationSmoothing = cases[i].smoothing;
        motor.rotationSettings.orientRotationToMovement = cases[i].orient;
        motor.isOnSelector = cases[i].onSelector;
        tw.step();
        // The rotation is reset after the first frame, so the measured yaw comes from the one
        // moving frame alone.
        motor.transform().setRotation(engine::Quat::identity());
        motor.MoveVector({1.0f, 0.0f, 0.0f});
        tw.step();
        EXPECT_NEAR(motor.transform().eulerAngles().y, cases[i].expectedYaw, 0.05f) << "case " << i;
    }
}

// The whole view rotation is stored in both cases, but the body takes over just the yaw, and just
// with useControlRotation set. A yaw of -90 reads back as 270, and the pitch of 30 and roll of 10
// are dropped.
TEST_F(CharacterMotorTest, theControlRotationTurnsTheBodyToItsYawOnlyWhenAskedTo) {
    Character& motor = character("Player", Vec3::zero());
    const engine::Quat view = engine::Quat::euler(30.0f, -90.0f, 10.0f);
    motor.ControlRotation(view);
    EXPECT_EQ(motor.controlRotation, view);
    EXPECT_EQ(motor.transform().rotation(), engine::Quat::identity());
    EXPECT_FALSE(motor.AlignRotationWithControlRotationY());

    motor.rotationSettings.useControlRotation = true;
    motor.ControlRotation(view);
    EXPECT_NEAR(motor.transform().eulerAngles().y, 270.0f, 1e-3f);
    EXPECT_NEAR(motor.transform().eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(motor.transform().eulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(CharacterMotorTest, aDisabledMotorLeavesTheCapsuleWhereItIs) {
    Character& motor = standingPlayer();
    motor.MoveVector({0.0f, 0.0f, 1.0f});
    tw.step(10);
    motor.setEnabled(false);
    const Vec3 held = motor.transform().position();
    tw.step(30);
    EXPECT_EQ(motor.transform().position(), held);
    motor.setEnabled(true);
    // No new MoveVector is sent: the direction and target from before the pause are still there,
    // so enabling the motor is enough to resume.
    tw.step(10);
    EXPECT_GT(motor.transform().position().z, held.z);
}

// Water: a trigger volume tagged "Water" from x = 4 to 12, 6 m tall.
class CharacterWaterTest : public CharacterMotorTest {
protected:
    // The volume is a trigger, so the character can pass into it and set off the swim settings
    // instead of being stopped at its side. It rises from the floor at y = 0 to y = 6.
    CharacterWaterTest() {
        engine::SceneObject& water = tw->createObject("Water");
        water.setTag("Water");
        water.transform().setPosition({8.0f, 3.0f, 0.0f});
        auto& volume = water.addComponent<engine::BoxCollider>();
        volume.size = {8.0f, 6.0f, 8.0f};
        volume.isTrigger = true;
    }

    // The graph needs the Swim flag and one state to be valid for these checks. Other water tests
    // add no animator, so the motor also has to swim without one.
    engine::AnimationController& animate(Character& motor) {
        engine::AnimatorGraphBuilder graph("Swimmer");
        graph.boolParameter("Swim");
        graph.state("Idle", 1.0f).loop();
        auto& animator = motor.object().addComponent<engine::AnimationController>();
        animator.graph = graph.build();
        return animator;
    }

    static void expectSpeeds(const Character& motor, float walk, float jog, float sprint) {
        EXPECT_FLOAT_EQ(motor.movementSettings.walkSpeed, walk);
        EXPECT_FLOAT_EQ(motor.movementSettings.jogSpeed, jog);
        EXPECT_FLOAT_EQ(motor.movementSettings.sprintSpeed, sprint);
    }
};

TEST_F(CharacterWaterTest, enteringTheWaterSetsTheSwimSettingsAndLeavingItGivesBackTheLandOnes) {
    Character& motor = standingPlayer();
    engine::AnimationController& animator = animate(motor);
    motor.MoveVector({1.0f, 0.0f, 0.0f});
    stepUntil([&] { return motor.isSwimming; });
    EXPECT_GT(motor.transform().position().x, 3.0f);
    expectSpeeds(motor, 1.7f, 1.7f, 1.7f);
    // A maximum fall speed of 0 and no grounded push together cancel gravity, which is what holds
    // a swimmer at its height.
    EXPECT_FLOAT_EQ(motor.gravitySettings.maxFallSpeed, 0.0f);
    EXPECT_FLOAT_EQ(motor.gravitySettings.groundedGravityForce, 0.0f);
    EXPECT_FLOAT_EQ(motor.Controller().radius, 1.2f);
    EXPECT_TRUE(animator.getBool("Swim"));

    // The next move asks for the swim speed (the driver sends one every step).
    motor.MoveVector({1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, 1.7f);
    tw.step(60);
    EXPECT_NEAR(motor.currentHorizontalSpeed, 1.7f, 1e-4f);

    // Crossing the 8 m of water at 1.7 m/s takes about 4.7 s, or 280 frames, hence the larger
    // frame limit.
    stepUntil([&] { return !motor.isSwimming; }, 1200);
    EXPECT_GT(motor.transform().position().x, 11.0f);
    expectSpeeds(motor, 2.0f, 4.0f, 6.0f);
    EXPECT_FLOAT_EQ(motor.gravitySettings.maxFallSpeed, 38.0f);
    EXPECT_FLOAT_EQ(motor.gravitySettings.groundedGravityForce, 9.0f);
    EXPECT_FLOAT_EQ(motor.Controller().radius, 0.3f);
    EXPECT_FALSE(animator.getBool("Swim"));
}

// Whatever speeds the scene set, a swim gives them back; a character that
// never went in keeps its own, and a second dip starts from the land ones.
TEST_F(CharacterWaterTest, leavingTheWaterRestoresTheSpeedsFromBeforeIt) {
    // Swming() is called directly and acts on isSwimming. The row with land speeds of 1.7 equals
    // the swim speeds, so it checks that restoring works when the two sets can't be told apart by
    // value. The last row calls it without a swim and must keep its own speeds.
    const struct {
        float walk, jog, sprint;
        bool entered;
    } cases[] = {
        {2.0f, 4.0f, 6.0f, true}, {3.0f, 5.0f, 9.0f, true}, {1.7f, 1.7f, 1.7f, true}, {2.5f, 7.0f, 7.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.walk << " " << c.jog << " " << c.sprint << " entered " << c.entered);
        // Ten metres from the origin on the side away from the water, so the trigger doesn't touch
        // the flag the test sets by hand.
        Character& motor = standingPlayer({-10.0f, 0.0f, 0.0f});
        motor.movementSettings.walkSpeed = c.walk;
        motor.movementSettings.jogSpeed = c.jog;
        motor.movementSettings.sprintSpeed = c.sprint;
        for (int dip = 0; dip < 2; ++dip) {
            if (c.entered) {
                motor.isSwimming = true;
                motor.Swming();
                motor.Swming(); // a repeated call keeps the first land settings
                expectSpeeds(motor, 1.7f, 1.7f, 1.7f);
            }
            motor.isSwimming = false;
            motor.Swming();
            expectSpeeds(motor, c.walk, c.jog, c.sprint);
        }
        EXPECT_FLOAT_EQ(motor.Controller().radius, 0.3f);
        EXPECT_FLOAT_EQ(motor.gravitySettings.groundedGravityForce, 9.0f);
        // The next case puts its player on the same spot, so this one is removed first.
        tw->destroy(motor.object());
        tw.step();
    }
}

TEST_F(CharacterWaterTest, aSwimmerKeepsItsHeight) {
    Character& motor = character("Player", {8.0f, 3.0f, 0.0f});
    tw.step(2);
    ASSERT_TRUE(motor.isSwimming);
    const float y = motor.transform().position().y;
    tw.step(60);
    EXPECT_NEAR(motor.transform().position().y, y, 1e-4f);
    EXPECT_GT(y, 2.0f);
}

TEST_F(CharacterWaterTest, aFallIntoTheWaterStopsAtItsSurface) {
    // The 6 m drop to the surface takes about 0.67 s and reaches 18 m/s, or 0.3 m per frame. The
    // fall limit of 0 has to stop that speed at once, not slow it down gradually.
    Character& motor = character("Player", {8.0f, 12.0f, 0.0f});
    ASSERT_GT(stepUntil([&] { return motor.isSwimming; }, 120), 0);
    const float y = motor.transform().position().y;
    EXPECT_NEAR(y, 6.0f, 0.2f); // the top of the volume
    tw.step(30);
    EXPECT_NEAR(motor.transform().position().y, y, 1e-4f);
    EXPECT_FLOAT_EQ(motor.VerticalSpeed(), 0.0f);
}

TEST_F(CharacterWaterTest, theSplashPlaysAtTheCharacter) {
    auto& hub = tw->createObject("GameState").addComponent<game::GameState>();
    auto splash = std::make_shared<engine::AudioClip>();
    splash->name = "splash";
    splash->length = 1.0f;
    hub.WaterSplash = splash;
    tw->createObject("SoundPlayers").addComponent<engine::AudioSource>();
    Character& motor = standingPlayer({3.5f, 0.0f, 0.0f});
    motor.MoveVector({1.0f, 0.0f, 0.0f});
    stepUntil([&] { return motor.isSwimming; });

    auto sources = tw->findComponents<engine::AudioSource>();
    // Sources with another clip, or none, are dropped from the list. What remains must be exactly
    // one source, so a splash started twice would fail here.
    std::erase_if(sources, [&](engine::AudioSource* s) { return s->clip != splash; });
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources.front()->isPlaying());
    EXPECT_FLOAT_EQ(sources.front()->maxDistance, 20.0f);
    EXPECT_GE(sources.front()->pitch, 0.9f);
    EXPECT_LE(sources.front()->pitch, 1.1f);
    EXPECT_LT(Vec3::distance(sources.front()->transform().position(), motor.transform().position()), 0.5f);
}

// The animator with a graph of just the parameters, so triggers stay set until read.
class CharacterAnimatorTest : public CharacterMotorTest {
protected:
    // Without transitions nothing in the graph consumes the Jump trigger, so getBool can read it
    // after the frame. A test that wants to see it fire again has to reset it first.
    engine::AnimationController& animate(Character& motor) {
        engine::AnimatorGraphBuilder graph("Parameters");
        graph.floatParameter("HorizontalSpeed");
        graph.floatParameter("VerticalSpeed");
        graph.boolParameter("IsGrounded");
        graph.triggerParameter("Jump");
        graph.state("Idle", 1.0f).loop();
        auto& animator = motor.object().addComponent<engine::AnimationController>();
        animator.graph = graph.build();
        motor.object().addComponent<game::CharacterAnimator>().animator = animator;
        return animator;
    }
};

TEST_F(CharacterAnimatorTest, theFirstFrameReadsGroundedAndLaterFramesTheCapsule) {
    Character& motor = character("Player", {0.0f, 30.0f, 0.0f});
    engine::AnimationController& animator = animate(motor);
    tw.step();
    // The character hangs 30 m up, yet the first frame passes on grounded together with a Jump
    // trigger. A graph must therefore cope with both at once.
    EXPECT_TRUE(animator.getBool("IsGrounded"));
    EXPECT_TRUE(animator.getBool("Jump"));
    tw.step(5);
    EXPECT_FALSE(animator.getBool("IsGrounded"));
    // The speed changes each frame during the fall, so equality means the animator was given this
    // frame's value and not the previous one.
    EXPECT_FLOAT_EQ(animator.getFloat("VerticalSpeed"), motor.VerticalSpeed());
    EXPECT_LT(animator.getFloat("VerticalSpeed"), -1.0f);
}

TEST_F(CharacterAnimatorTest, jumpFiresEveryAirborneFrameOfAPlayerAlsoOffALedge) {
    box("Shelf", {0.0f, 4.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    Character& motor = standingPlayer({0.0f, 5.0f, 0.0f});
    engine::AnimationController& animator = animate(motor);
    tw.step(2);
    // Clears a trigger left over from the frames before the animator settled. The walk below is
    // still on the shelf after ten frames, so a trigger set then would be wrong.
    animator.resetTrigger("Jump");
    motor.MoveVector({1.0f, 0.0f, 0.0f});
    tw.step(10);
    EXPECT_FALSE(animator.getBool("Jump"));
    EXPECT_NEAR(animator.getFloat("HorizontalSpeed"), motor.HorizontalSpeed(), 1e-5f);
    EXPECT_GT(animator.getFloat("HorizontalSpeed"), 1.0f);

    stepUntil([&] { return !motor.IsGrounded(); });
    int airborneFrames = 0;
    while (!motor.IsGrounded()) {
        EXPECT_TRUE(animator.getBool("Jump"));
        // Resetting before each step makes the next check prove a fresh trigger. Otherwise a
        // single one at the edge would stay set and satisfy the whole loop.
        animator.resetTrigger("Jump");
        tw.step();
        ++airborneFrames;
    }
    EXPECT_GT(airborneFrames, 10);
}

TEST_F(CharacterAnimatorTest, aNonPlayerInTheAirFiresNoJump) {
    Character& walker = character("Walker", {0.0f, 30.0f, 0.0f}, false);
    engine::AnimationController& animator = animate(walker);
    tw.step(10);
    EXPECT_FALSE(walker.IsGrounded());
    EXPECT_FALSE(animator.getBool("Jump"));
}

} // namespace
} // namespace veradell::test
