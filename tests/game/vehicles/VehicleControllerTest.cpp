/*
 * Checks how a four-wheeled car turns input into wheel torque, steering, braking and anti-roll
 * force, and how a player rides in a car and gets out. The driving tests build the car through the
 * fixture, set axes, keys or speed, and read the values from the wheel colliders after stepping.
 * The floor, where one is needed, is laid before the car so the wheels find it in their first
 * steps. The riding test uses a simpler car with a trigger volume and no wheels.
 */
#include "game/vehicles/VehicleController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/CarUserControl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/EnterVehicle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace veradell::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// A 1000 kg car whose wheels hang 0.9 m apart either side of its middle.
class VehicleControllerTest : public ::testing::Test {
protected:
    void floor(Vec3 centre, Vec3 size) {
        SceneObject& ground = tw->createObject("Ground");
        ground.transform().setPosition(centre);
        ground.addComponent<engine::BoxCollider>().size = size;
    }

    // Without gravity the car can hang in empty space and keep the speed a test gives it; with
    // gravity it needs a floor.
    void buildCar(bool gravity) {
        SceneObject& root = tw->createObject("Car");
        // The hubs end up at 0.9 - 0.25 = 0.65 m. With a radius of 0.35 that leaves 0.30 m between
        // the wheels' undersides and a floor at y = 0, for the suspension to bridge.
        root.transform().setPosition({0.0f, 0.9f, 0.0f});
        root.addComponent<engine::BoxCollider>().size = {1.8f, 0.5f, 4.0f};
        body = &root.addComponent<engine::RigidBody>();
        body->mass = 1000.0f;
        body->useGravity = gravity;
        vehicle = &root.addComponent<game::VehicleController>();
        const std::array<Vec3, 4> hubs{
            {{-0.9f, -0.25f, 1.4f}, {0.9f, -0.25f, 1.4f}, {-0.9f, -0.25f, -1.4f}, {0.9f, -0.25f, -1.4f}}};
        // The slots follow the order of the hubs: front left, front right, rear left, rear right,
        // with left at negative x and front at positive z. Changing one list without the other
        // would assign wheels to the wrong corners.
        std::array<engine::Ref<engine::WheelCollider>*, 4> slots{&vehicle->frontLeftWheel, &vehicle->frontRightWheel,
                                                                 &vehicle->rearLeftWheel, &vehicle->rearRightWheel};
        for (std::size_t i = 0; i < hubs.size(); ++i) {
            SceneObject& hub = tw->createObject("Wheel" + std::to_string(i), &root.transform());
            hub.transform().setLocalPosition(hubs[i]);
            auto& wheel = hub.addComponent<engine::WheelCollider>();
            wheel.radius = 0.35f;
            *slots[i] = wheel;
        }
        // The wheels are assigned before the first step, so the controller starts with its four
        // references set.
        tw.step(2);
    }

    TestWorld tw{0.02f};
    engine::RigidBody* body = nullptr;
    game::VehicleController* vehicle = nullptr;
};

// Full throttle, full lock and Space held at speeds about the limit: the
// motor stops at 20 m/s, the steering and the brakes never do.
TEST_F(VehicleControllerTest, atOrAboveMaxSpeedTheRearWheelsGetNoTorqueButSteeringAndBrakesStay) {
    // No floor and no gravity, so neither ground contact nor falling disturbs the speeds set
    // below.
    buildCar(false);
    engine::VirtualInput::setAxis("Vertical", 1.0f);
    engine::VirtualInput::setAxis("Horizontal", 1.0f);
    tw->system<engine::InputSystem>().pressKey(engine::Key::Space);
    const struct {
        float speed;
        float torque;
    } cases[] = {{0.0f, 500.0f}, {19.9f, 500.0f}, {20.0f, 0.0f}, {20.1f, 0.0f}, {35.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // The speed is set anew for each case, so what the motor or brakes did in the last one
        // does not carry over. The limit itself counts as too fast: 19.9 still gets the torque of
        // 500 and 20.0 gets none.
        body->setVelocity({0.0f, 0.0f, c.speed});
        tw.step(2); // the input of a frame reaches the wheels at the next physics step
        EXPECT_FLOAT_EQ(vehicle->rearLeftWheel->motorTorque, c.torque);
        EXPECT_FLOAT_EQ(vehicle->rearRightWheel->motorTorque, c.torque);
        EXPECT_FLOAT_EQ(vehicle->frontLeftWheel->motorTorque, 0.0f);
        EXPECT_FLOAT_EQ(vehicle->frontLeftWheel->steerAngle, 30.0f);
        EXPECT_FLOAT_EQ(vehicle->rearLeftWheel->steerAngle, 0.0f);
        EXPECT_FLOAT_EQ(vehicle->rearRightWheel->brakeTorque, 1000.0f);
        EXPECT_FLOAT_EQ(vehicle->frontRightWheel->brakeTorque, 1000.0f);
    }
    tw->system<engine::InputSystem>().releaseKey(engine::Key::Space);
    // Two steps again, for the release to reach the wheels; the brake torque must then drop to
    // exactly zero.
    tw.step(2);
    EXPECT_FLOAT_EQ(vehicle->frontRightWheel->brakeTorque, 0.0f);
}

TEST_F(VehicleControllerTest, theAntiRollForceIsZeroWithBothWheelsOnFlatGround) {
    floor({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    buildCar(true);
    // 0.4 s lets the springs take the load. Equal travel on the left and right cancels out, so the
    // force is zero even if the car is still sinking evenly.
    tw.step(20);
    EXPECT_FLOAT_EQ(vehicle->AntiRollForceOf(*vehicle->frontLeftWheel, *vehicle->frontRightWheel), 0.0f);
    EXPECT_FLOAT_EQ(vehicle->AntiRollForceOf(*vehicle->rearLeftWheel, *vehicle->rearRightWheel), 0.0f);
}

TEST_F(VehicleControllerTest, aWheelInTheAirCountsAsFullTravel) {
    // The slab covers x = 0 to 10, so the right wheels at 0.9 stand over it and the left ones at
    // -0.9 hang free. The checks follow directly after buildCar, before the car has time to tip
    // over.
    floor({5.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 20.0f}); // under the right wheels only
    buildCar(true);
    ASSERT_TRUE(vehicle->frontRightWheel->isGrounded());
    ASSERT_FALSE(vehicle->frontLeftWheel->isGrounded());
    // The result is positive when the first wheel is the one in the air, and swapping the
    // arguments flips the sign, so callers must keep the left and right order consistent.
    EXPECT_NEAR(vehicle->AntiRollForceOf(*vehicle->frontLeftWheel, *vehicle->frontRightWheel), 5000.0f, 1.0f);
    EXPECT_NEAR(vehicle->AntiRollForceOf(*vehicle->frontRightWheel, *vehicle->frontLeftWheel), -5000.0f, 1.0f);
}

// Held E in the car's volume takes the player along inside; held F lets them
// out where the car has gone.
TEST_F(VehicleControllerTest, enterVehicleCarriesThePlayerOnEAndLetsThemOutOnF) {
    floor({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    SceneObject& car = tw->createObject("Car");
    car.transform().setPosition({0.0f, 0.5f, 0.0f});
    auto& volume = car.addComponent<engine::BoxCollider>();
    // The volume reaches 2 m along x and 3 m along z, so the player at (1.0, 1.0) is inside it and
    // the prompt appears.
    volume.isTrigger = true;
    volume.size = {4.0f, 2.0f, 6.0f};
    car.addComponent<engine::CarUserControl>().setEnabled(false);
    auto& enter = car.addComponent<game::EnterVehicle>();
    SceneObject& prompt = tw->createObject("Prompt");
    enter.guiObj = prompt;
    SceneObject& player = tw->createObject("Player");
    player.setTag("Player");
    player.addComponent<engine::CharacterCapsule>().teleport({1.0f, 0.05f, 1.0f});
    tw.step(3);
    EXPECT_TRUE(prompt.activeSelf());

    auto& keys = tw->system<engine::InputSystem>();
    keys.pressKey(engine::Key::E);
    // The key is held over two steps, so it is still down when the vehicle code looks at it.
    tw.step(2);
    keys.releaseKey(engine::Key::E);
    EXPECT_TRUE(enter.inVehicle);
    EXPECT_FALSE(player.activeSelf());
    EXPECT_FALSE(prompt.activeSelf());
    // Being a child of the car is what moves the hidden player along with it.
    EXPECT_EQ(player.transform().parent(), &car.transform());
    EXPECT_TRUE(car.getComponent<engine::CarUserControl>()->enabled());

    // The player sat 1 m to the right of the car's centre. That offset is kept while parented, so
    // with the car at x = 10 they must get out at 11, still above the floor, which ends at 20.
    car.transform().setPosition({10.0f, 0.5f, 0.0f});
    keys.pressKey(engine::Key::F);
    tw.step(2);
    keys.releaseKey(engine::Key::F);
    EXPECT_FALSE(enter.inVehicle);
    EXPECT_TRUE(player.activeSelf());
    // The parent has to be cleared on the way out, or the player would go on moving with the car.
    EXPECT_EQ(player.transform().parent(), nullptr);
    EXPECT_NEAR(player.transform().position().x, 11.0f, 0.2f);
    EXPECT_FALSE(car.getComponent<engine::CarUserControl>()->enabled());
}

} // namespace
} // namespace veradell::test
