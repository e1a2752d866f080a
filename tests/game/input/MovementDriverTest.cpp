/*
 * Checks how stick axes become a move direction and a target speed for the character. The driver
 * reads the two axes from the input state, turns them by the camera's view flattened onto the
 * ground, and hands the motor a direction and a speed. Most tests call the driver's physics step
 * directly with chosen axes, and the last one runs the whole path from the keyboard. The look
 * angles are static, so they are shared by all drivers and outlast a test.
 */
#include "game/character/MotorWorld.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/input/CharacterControllerUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veradell::test {
namespace {

using engine::Quat;
using engine::Vec3;
using game::CharacterControllerUser;

// A player with its driver and a main camera whose view the test sets.
class MovementDriverTest : public MotorWorld {
protected:
    MovementDriverTest() : motor(character("Player", Vec3::zero())) {
        engine::SceneObject& lens = tw->createObject("Main Camera");
        lens.setTag("MainCamera");
        camera = &lens.addComponent<engine::Camera>();
        driver = &motor.object().addComponent<CharacterControllerUser>();
        // The camera has to exist by this step, since the driver looks for it while starting and
        // only warns when there is none.
        tw.step();
    }

    // One physics step of the driver with these axes.
    Vec3 drive(float vertical, float horizontal) {
        // The axes are written and the driver called without stepping the world, so no input
        // update can overwrite them in between.
        input->verticalAxis = vertical;
        input->horizontalAxis = horizontal;
        driver->onPhysicsStep();
        return motor.moveVector;
    }

    game::Character& motor;
    engine::Camera* camera = nullptr;
    CharacterControllerUser* driver = nullptr;
};

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(MovementDriverTest, theMoveFollowsTheCamerasFlattenedViewAndNeverExceedsOne) {
    ASSERT_EQ(driver->relativeCamera.get(), camera);
    const float diagonal = std::sqrt(0.5f);
    struct Case {
        Vec3 cameraEuler;
        float vertical, horizontal;
        Vec3 move;
        float target;
    };
    // Direction and speed are separate results: half a stick still gives a direction of length 1,
    // and the half shows in the speed, 4 * 0.5 = 2. Axes of (1, 1) are cut from 1.41 to length 1,
    // which leaves 0.7071 on each axis and a speed of 4.
    const std::vector<Case> cases{
        {{0.0f, 0.0f, 0.0f}, 1.0f, 0.0f, {0.0f, 0.0f, 1.0f}, 4.0f},
        {{0.0f, 90.0f, 0.0f}, 1.0f, 0.0f, {1.0f, 0.0f, 0.0f}, 4.0f},
        {{0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, {diagonal, 0.0f, diagonal}, 4.0f}, // not 1.41 long
        {{0.0f, 0.0f, 0.0f}, 0.5f, 0.0f, {0.0f, 0.0f, 1.0f}, 2.0f},         // half a stick walks
        {{30.0f, 0.0f, 0.0f}, 1.0f, 0.0f, {0.0f, 0.0f, 1.0f}, 4.0f},        // pitch changes no speed
        {{-40.0f, 180.0f, 0.0f}, 1.0f, 0.0f, {0.0f, 0.0f, -1.0f}, 4.0f},
        {{90.0f, 0.0f, 0.0f}, 0.0f, -1.0f, {-1.0f, 0.0f, 0.0f}, 4.0f}, // looking down, sideways works
    };
    for (const Case& c : cases) {
        camera->transform().setEulerAngles(c.cameraEuler);
        expectNear(drive(c.vertical, c.horizontal), c.move);
        EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, c.target) << c.cameraEuler.x << " " << c.cameraEuler.y;
    }
}

TEST_F(MovementDriverTest, lookingStraightDownForwardHasNoPartInTheMove) {
    camera->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    // A sideways move first gives the motor a known direction, so the later check can tell a kept
    // direction from a cleared one.
    drive(0.0f, 1.0f);
    const Vec3 sideways = motor.moveVector;
    drive(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, 0.0f);
    EXPECT_EQ(motor.moveVector, sideways); // a zero move keeps the last direction
}

// By default the control rotation is set but not applied, so the body keeps its 40 degrees. With
// the setting on, the next driver step turns the body to the identity rotation.
TEST_F(MovementDriverTest, theControlRotationStaysStillAndTurnsTheBodyOnlyWhenAskedTo) {
    motor.transform().setEulerAngles({0.0f, 40.0f, 0.0f});
    drive(0.0f, 0.0f);
    EXPECT_EQ(motor.controlRotation, Quat::identity());
    EXPECT_NEAR(motor.transform().eulerAngles().y, 40.0f, 1e-3f);
    motor.rotationSettings.useControlRotation = true;
    drive(0.0f, 0.0f);
    EXPECT_EQ(motor.transform().rotation(), Quat::identity());
}

TEST_F(MovementDriverTest, theSharedAnglesWrapAndTheTiltIsClamped) {
    CharacterControllerUser::lookAngle = 370.0f;
    CharacterControllerUser::tiltAngle = 100.0f;
    // The last two arguments bound the tilt. 370 wraps to 10 and 100 is cut to 45, and the
    // rotation uses the tilt with its sign reversed, hence -45 for the pitch.
    const Quat rotation = driver->GetMouseRotationInput(1.0f, -75.0f, 45.0f);
    EXPECT_FLOAT_EQ(CharacterControllerUser::lookAngle, 10.0f);
    EXPECT_FLOAT_EQ(CharacterControllerUser::tiltAngle, 45.0f);
    EXPECT_EQ(rotation, Quat::euler(-45.0f, 10.0f, 0.0f));
}

TEST_F(MovementDriverTest, aDisabledDriverSendsNothingNew) {
    drive(1.0f, 0.0f);
    driver->setEnabled(false);
    input->verticalAxis = 0.0f;
    // The axis is now zero, so a driver still running would have brought the speed down from 4.
    tw.step(5);
    EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, 4.0f);
}

// Builds the player by hand because the fixture adds a main camera.
TEST(MovementDriverWithoutCameraTest, warnsAndMovesAlongTheWorldAxes) {
    GameTestWorld tw;
    auto& input = tw->createObject("InputController").addComponent<game::InputController>();
    engine::SceneObject& player = tw->createObject("Player");
    player.addComponent<engine::CharacterCapsule>();
    player.addComponent<game::PlayerUserActions>();
    auto& motor = player.addComponent<game::Character>();
    motor.isPlayer = true;
    auto& driver = player.addComponent<CharacterControllerUser>();
    tw.step();
    ASSERT_EQ(tw.log().entries().size(), 1u);
    EXPECT_EQ(tw.log().entries()[0].message, "No main camera.");
    EXPECT_EQ(tw.log().entries()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(tw.log().entries()[0].context, player.path());

    // The axes (0.6, -0.8) already have length 1, so they come through unscaled: horizontal goes
    // to x and vertical to z.
    input.verticalAxis = 0.6f;
    input.horizontalAxis = -0.8f;
    driver.onPhysicsStep();
    expectNear(motor.moveVector, {-0.8f, 0.0f, 0.6f});
}

TEST_F(MovementDriverTest, keyboardKeysMoveThePlayerAtJoggingSpeed) {
    press(engine::Key::W);
    press(engine::Key::D);
    tw.stepSeconds(1.0f);
    EXPECT_NEAR(motor.moveVector.length(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(motor.targetHorizontalSpeed, 4.0f);
    EXPECT_FLOAT_EQ(motor.currentHorizontalSpeed, 4.0f);
    // Full speed along the diagonal would cover about 4 * 0.7071 = 2.8 on each axis in a second,
    // so the bound of 1 leaves room for speeding up. An unturned camera makes x and z advance
    // together.
    EXPECT_GT(motor.transform().position().x, 1.0f);
    EXPECT_NEAR(motor.transform().position().x, motor.transform().position().z, 0.05f);
}

} // namespace
} // namespace veradell::test
