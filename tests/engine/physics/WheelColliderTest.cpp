/*
 * A four-wheeled car is built once and taken through rest, driving, steering and braking in a
 * single run. Each stage starts from the state the previous one left, so the stages cannot be
 * reordered, and positions are compared with those saved at the end of an earlier stage. The test
 * controls the car solely through the wheels' torque, steering and brake values.
 */
#include "PhysicsFixture.h"

#include "engine/physics/WheelCollider.h"

#include <array>

namespace veradell::test {

using namespace engine;

namespace {

class WheelColliderTest : public PhysicsFixture {
protected:
    // A 1000 kg car whose chassis bottom is 0.25 m below its origin, with
    // wheels hung from the chassis corners.
    void buildCar() {
        ground();
        SceneObject& root = world.createObject("Car");
        root.transform().setPosition({0.0f, 1.0f, 0.0f});
        root.addComponent<BoxCollider>().size = {1.8f, 0.5f, 4.0f};
        car = &root.addComponent<RigidBody>();
        car->mass = 1000.0f;
        // The order matters to the test: entries 0 and 1 are the front wheels, at positive z, and
        // these are the ones that steer.
        const std::array<Vec3, 4> corners{
            {{-0.9f, -0.25f, 1.4f}, {0.9f, -0.25f, 1.4f}, {-0.9f, -0.25f, -1.4f}, {0.9f, -0.25f, -1.4f}}};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // The hubs are children without bodies, so the wheels' forces act on the car's single
            // body.
            SceneObject& hub = world.createObject("Wheel" + std::to_string(i), &root.transform());
            hub.transform().setLocalPosition(corners[i]);
            wheels[i] = &hub.addComponent<WheelCollider>();
            wheels[i]->radius = 0.35f;
        }
    }

    RigidBody* car = nullptr;
    std::array<WheelCollider*, 4> wheels{};
};

TEST_F(WheelColliderTest, aCarRestsOnItsSuspensionAndDrivesWhereItsWheelsPoint) {
    buildCar();
    step(150);

    // Each spring carries a quarter of the weight: 1000 x 9.81 / 4 / 35000 = 0.07 m of compression,
    // so the wheel centres hang 0.23 m under the hubs and 0.35 m over the ground.
    const Vec3 rest = car->transform().position();
    EXPECT_NEAR(rest.y, 0.35f + 0.23f + 0.25f, 0.03f);
    EXPECT_NEAR(car->velocity().length(), 0.0f, 0.05f);
    EXPECT_NEAR(Vec3::angle(car->transform().up(), Vec3::up()), 0.0f, 1.0f);
    for (WheelCollider* wheel : wheels) {
        ASSERT_TRUE(wheel->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(wheel->getGroundHit(hit));
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.force, 1000.0f * 9.81f / 4.0f, 150.0f);
        Vec3 centre;
        Quat turn;
        wheel->getWorldPose(centre, turn);
        EXPECT_NEAR(centre.y, 0.35f, 0.02f);
    }

    for (WheelCollider* wheel : wheels) wheel->motorTorque = 400.0f;
    step(100);
    const Vec3 driven = car->transform().position();
    // 400 / 0.35 is about 1140 N per wheel, or 4.6 m/s2 for the whole car. That could give some 9
    // m in 2 s, so 2 m is a loose lower bound.
    EXPECT_GT(driven.z - rest.z, 2.0f);
    EXPECT_NEAR(driven.x, rest.x, 0.05f);
    EXPECT_GT(wheels[0]->rpm(), 0.0f);
    Vec3 centre;
    Quat turn;
    wheels[0]->getWorldPose(centre, turn);
    // The wheel's centre may move along the suspension, but must not drift forwards or back from
    // its hub.
    EXPECT_NEAR(centre.z, wheels[0]->transform().position().z, 0.02f);

    wheels[0]->steerAngle = wheels[1]->steerAngle = 20.0f; // the front pair
    step(100);
    EXPECT_GT(car->transform().position().x, driven.x + 1.0f); // turned right
    wheels[0]->getWorldPose(centre, turn);
    // The reported pose must include the steering: seen from above, the wheel points to the right
    // of the car's own heading.
    EXPECT_GT(Vec3::signedAngle(car->transform().forward(), turn * Vec3::forward(), Vec3::up()), 0.0f);

    for (WheelCollider* wheel : wheels) {
        // The drive is cut before braking, so that the motor does not work against the brakes.
        wheel->motorTorque = 0.0f;
        wheel->steerAngle = 0.0f;
        wheel->brakeTorque = 3000.0f;
    }
    step(150);
    EXPECT_NEAR(car->velocity().length(), 0.0f, 0.1f);
}

} // namespace
} // namespace veradell::test
