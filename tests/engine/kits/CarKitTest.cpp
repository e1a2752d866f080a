/*
 * Drives a simulated car through GoogleTest cases and checks its motion, roll, gears, engine sound
 * and parking brake against physical bounds. The fixture builds a floor, a body and four wheels,
 * then lets the car settle before each test body starts. A test sets the controls once, through
 * CarController::move or a key press, and then steps the world in 0.02 s frames while it reads
 * speed, gear or pitch. The bounds are ranges rather than exact values, since the motion comes out
 * of the physics steps.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "support/TestWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/CarController.h"
#include "engine/kits/CarEngineSound.h"
#include "engine/kits/CarUserControl.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace veradell::test {
namespace {

using namespace engine;

// A small town car of 1100 kg on a wide floor, its origin (the centre of
// mass) at the wheel hubs and its body above them.
class CarKitTest : public ::testing::Test {
protected:
    CarKitTest() {
        SceneObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<BoxCollider>().size = {400.0f, 1.0f, 400.0f};

        SceneObject& root = world.createObject("Car");
        root.transform().setPosition({0.0f, 0.55f, 0.0f});
        SceneObject& shell = world.createObject("Body", &root.transform());
        shell.transform().setLocalPosition({0.0f, 0.45f, 0.0f});
        shell.addComponent<BoxCollider>().size = {1.6f, 0.7f, 3.6f};
        body = &root.addComponent<RigidBody>();
        body->mass = 1100.0f;
        car = &root.addComponent<CarController>();
        // Forward is +z, so the hubs run front left, front right, rear left, rear right. The slots
        // below must keep this order, or a wheel would be wired to the wrong corner.
        const std::array<Vec3, 4> hubs{
            {{-0.7f, 0.0f, 1.2f}, {0.7f, 0.0f, 1.2f}, {-0.7f, 0.0f, -1.2f}, {0.7f, 0.0f, -1.2f}}};
        std::array<Ref<WheelCollider>*, 4> slots{&car->frontLeftWheel, &car->frontRightWheel, &car->rearLeftWheel,
                                                 &car->rearRightWheel};
        for (std::size_t i = 0; i < hubs.size(); ++i) {
            SceneObject& hub = world.createObject("Wheel" + std::to_string(i), &root.transform());
            hub.transform().setLocalPosition(hubs[i]);
            auto& wheel = hub.addComponent<WheelCollider>();
            wheel.radius = 0.3f;
            wheel.suspensionDistance = 0.2f;
            wheel.rollInfluence = 0.3f;
            *slots[i] = wheel;
        }
        // Lets the car come to rest on its suspension, 75 frames of 0.02 s, so that no test
        // measures the drop from its starting height.
        tw.stepSeconds(1.5f);
    }

    // Measures the angle between the car's up and the world's up, so pitching under power or
    // braking counts as well as leaning sideways.
    float rollDegrees() const { return Vec3::angle(body->transform().up(), Vec3::up()); }
    float yawDegrees() const { return Vec3::signedAngle(Vec3::forward(), body->transform().forward(), Vec3::up()); }

    // Must stay above `world`, which is initialised from it; members are initialised in the order
    // they are declared.
    TestWorld tw{0.02f};
    World& world = tw.world();
    RigidBody* body = nullptr;
    CarController* car = nullptr;
};

TEST_F(CarKitTest, itDrivesOffChangingUpThenBrakesToAStopAndReverses) {
    const Vec3 start = body->transform().position();
    // One call is enough: the controls hold their values through the frames that follow, until the
    // next move().
    car->move(0.0f, 1.0f, 0.0f);
    int highestGear = 0;
    for (int frame = 0; frame < 250; ++frame) {
        tw.step();
        highestGear = std::max(highestGear, car->currentGear());
    }
    EXPECT_GT(body->transform().position().z - start.z, 35.0f);
    EXPECT_NEAR(body->transform().position().x, start.x, 0.5f);
    EXPECT_GE(highestGear, 2);
    EXPECT_LE(car->speed(), car->topSpeed + 0.5f);

    car->move(0.0f, -1.0f, 0.0f); // brakes while rolling forward
    const float braking = body->transform().position().z;
    int frames = 0;
    // The frame limit ends the loop after 6 s if the car doesn't slow down, so the test fails on
    // the count instead of hanging.
    while (car->forwardSpeed() > 0.5f && frames < 300) {
        tw.step();
        ++frames;
    }
    EXPECT_LT(frames, 120); // under 2.4 s from 15 m/s
    EXPECT_LT(body->transform().position().z - braking, 20.0f);

    // The input is still -1 here. The same control that braked the car now drives it backwards.
    tw.stepSeconds(2.0f); // then backs up from the standstill
    EXPECT_LT(car->forwardSpeed(), -1.0f);
    EXPECT_GE(car->forwardSpeed(), -car->reverseTopSpeed - 0.5f);
    EXPECT_LT(rollDegrees(), 3.0f);
}

// A full lock at speed turns the car round without tipping it over, and the
// anti-roll bars keep it flatter than it leans without them.
TEST_F(CarKitTest, aFullLockAtSpeedTurnsWithoutFlippingAndTheBarsKeepItFlatter) {
    car->move(0.0f, 1.0f, 0.0f);
    while (car->speed() < 14.0f) tw.step();
    struct Case {
        float stiffness;
        float worstRoll = 0.0f;
    };
    // The car's own stiffness is copied here, before the loop overwrites it with 0 for the first
    // case.
    std::array<Case, 2> cases{{{0.0f}, {car->antiRollStiffness}}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.stiffness);
        car->antiRollStiffness = c.stiffness;
        const float yaw = yawDegrees();
        car->move(1.0f, 0.6f, 0.0f);
        for (int frame = 0; frame < 100; ++frame) {
            tw.step();
            c.worstRoll = std::max(c.worstRoll, rollDegrees());
        }
        EXPECT_GT(std::fabs(yawDegrees() - yaw), 30.0f);
        EXPECT_LT(c.worstRoll, 25.0f);
        // The height of the up vector is the cosine of the tilt, so 0.9 allows about 25.8 degrees
        // when the turn ends, while worstRoll covers each frame of it.
        EXPECT_GT(body->transform().up().y, 0.9f);
        // Straightens up under full throttle for 2 s, so the second case begins upright and at
        // speed again rather than in the first one's turn.
        car->move(0.0f, 1.0f, 0.0f);
        tw.stepSeconds(2.0f);
    }
    EXPECT_LT(cases[1].worstRoll, cases[0].worstRoll);
}

TEST_F(CarKitTest, theUserControlDrivesOnWAndTheEngineSoundFollowsTheRevs) {
    auto& source = body->object().addComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->name = "engine";
    clip->frequency = 8000;
    clip->length = 1.0f;
    clip->samples.assign(8000, 0.1f);
    auto& sound = body->object().addComponent<CarEngineSound>();
    sound.engineClip = clip;
    // The clip was assigned after the component was added. Switching it off and on again makes it
    // start with the clip in place, and the source is expected to play at once, without another
    // frame.
    sound.setEnabled(false);
    auto& control = body->object().addComponent<CarUserControl>();
    tw.step();
    sound.setEnabled(true);
    EXPECT_TRUE(source.isPlaying());

    tw->system<InputSystem>().pressKey(Key::W);
    float lastPitch = source.pitch;
    int lastGear = car->currentGear();
    bool droppedAtAChange = false;
    for (int frame = 0; frame < 200; ++frame) {
        tw.step();
        // Compares with the frame before, so both `last` values are updated only after this check.
        // A higher gear at nearly the same speed means lower revs, hence the lower pitch.
        if (car->currentGear() > lastGear && source.pitch < lastPitch) droppedAtAChange = true;
        lastGear = car->currentGear();
        lastPitch = source.pitch;
    }
    EXPECT_GT(car->forwardSpeed(), 8.0f);
    EXPECT_TRUE(droppedAtAChange);
    EXPECT_GT(source.volume, sound.idleVolume);

    control.setEnabled(false); // lets go although W is still held
    tw.step();
    EXPECT_EQ(car->throttle(), 0.0f);
    sound.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    tw->system<InputSystem>().releaseKey(Key::W);
}

TEST_F(CarKitTest, aDisabledCarStandsOnItsParkingBrake) {
    car->move(0.0f, 1.0f, 0.0f);
    tw.stepSeconds(2.0f);
    // The throttle is still fully open at this point, so both the stop and the zero wheel torque
    // must come from disabling the controller.
    car->setEnabled(false);
    tw.stepSeconds(6.0f);
    EXPECT_LT(car->speed(), 0.1f);
    EXPECT_EQ(car->frontLeftWheel->motorTorque, 0.0f);
}

} // namespace
} // namespace veradell::test
