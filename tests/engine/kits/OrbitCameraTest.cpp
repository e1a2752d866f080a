/*
 * Checks an orbiting camera rig and its wall guard by setting axis values, finger moves and target
 * positions, stepping a test world and reading back angles and positions. The fixture chains rig,
 * pivot and camera as parent and child: yaw lands on the rig, pitch on the pivot, and the camera
 * stands behind the pivot. The guard tests put a second component on the same rig that shortens
 * the camera's distance, first against a scripted cast and then against a real collider.
 */
#include "engine/kits/OrbitCamera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/WallClipGuard.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/TestWorld.h"

#include "../math/MathExpect.h"

#include <gtest/gtest.h>

#include <optional>

namespace veradell::test {

using namespace engine;

namespace {

// A rig "Rig/Pivot/Camera" following "Player", turned by the virtual input registry.
class OrbitCameraTest : public ::testing::Test {
protected:
    // Zero follow smoothing puts the rig on its target within one frame, and a turn speed of 10
    // makes one axis unit worth 10 degrees a frame, so the expected angles are plain products of
    // axis, speed and frame count.
    OrbitCameraTest()
        : player(world->createObject("Player").transform()), rig(world->createObject("Rig").transform()),
          pivot(world->createObject("Pivot", &rig).transform()),
          view(world->createObject("Camera", &pivot).transform()) {
        orbit = &rig.object().addComponent<OrbitCamera>();
        orbit->target = player;
        orbit->pivot = pivot;
        orbit->camera = view;
        orbit->followSmoothTime = 0.0f;
        orbit->turnSpeed = 10.0f;
    }

    // Where the camera stands `distance` behind the pivot.
    Vec3 behindPivot(float distance) const { return pivot.position() - pivot.forward() * distance; }

    // Has to come first: members are initialised in declaration order, and the references below
    // bind to objects this world creates.
    TestWorld world;
    Transform& player;
    Transform& rig;
    Transform& pivot;
    Transform& view;
    OrbitCamera* orbit = nullptr;
};

TEST_F(OrbitCameraTest, pitchStopsAtItsLimitsAndInversionFlipsTheTilt) {
    struct Case {
        const char* what;
        bool inverted;
        float mouseY;
        int frames;
        float pitch;
    };
    // Ten frames up would tilt by -100 degrees and are cut at -45; inverted, +100 is cut at 75.
    // Half an axis over two frames gives 0.5 * 10 * 2 = 10 degrees.
    const Case cases[] = {
        {"moving up looks up to the lower limit", false, 1, 10, -45},
        {"inverted, moving up looks down to the upper limit", true, 1, 10, 75},
        {"moving down looks down", false, -1, 3, 30},
        {"half the axis turns half as far", false, 0.5f, 2, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orbit->setYawPitch(0, 0);
        orbit->isInverted = c.inverted;
        VirtualInput::setAxis("Mouse Y", c.mouseY);
        world.step(c.frames);
        EXPECT_FLOAT_EQ(orbit->pitch(), c.pitch);
        EXPECT_TRUE(sameRotation(pivot.localRotation(), Quat::euler(c.pitch, 0, 0)));
        EXPECT_TRUE(near(view.position(), behindPivot(orbit->distance), 1e-4f));
    }
}

TEST_F(OrbitCameraTest, yawWrapsRoundBothWaysAndHoldsWhilePaused) {
    VirtualInput::setAxis("Mouse X", 1);
    world.step(40); // 400 degrees
    EXPECT_NEAR(orbit->yaw(), 40, 1e-3f);
    // Five frames back from 40 reach -10, which reads as 350.
    VirtualInput::setAxis("Mouse X", -1);
    world.step(5);
    EXPECT_NEAR(orbit->yaw(), 350, 1e-3f);
    EXPECT_TRUE(sameRotation(rig.localRotation(), Quat::euler(0, 350, 0), 1e-4f));

    // The axis is still at -1, so an unchanged yaw shows that the pause itself stops the turning.
    Time::setTimeScale(0);
    world.step(3);
    EXPECT_NEAR(orbit->yaw(), 350, 1e-3f);
}

TEST_F(OrbitCameraTest, theRigFollowsItsTargetAtOnceOrSmoothly) {
    world.step();
    player.setPosition({4, 0, 2});
    world.step();
    EXPECT_TRUE(near(rig.position(), {4, 0, 2}));

    orbit->followSmoothTime = 0.3f;
    player.setPosition({10, 0, 2});
    world.step();
    EXPECT_GT(rig.position().x, 4.0f);
    EXPECT_LT(rig.position().x, 10.0f);
    world.step(300);
    EXPECT_TRUE(near(rig.position(), {10, 0, 2}, 1e-3f));
    EXPECT_TRUE(near(view.position(), behindPivot(orbit->distance), 1e-4f));
}

TEST_F(OrbitCameraTest, withTouchTheFirstFingerTurnsAndTheMouseAxesDoNot) {
    orbit->isToucheMouse = true;
    orbit->touchSensitivity = 0.1f;
    VirtualInput::setAxis("Mouse X", 1);
    auto& input = world->system<InputSystem>();
    input.touchDown(0, {100, 100});
    input.touchMove(0, {130, 80}); // 30 right, 20 down: 3 and -2 units
    input.touchDown(1, {500, 100});
    input.touchMove(1, {900, 100});
    // The move counts in one of the two frames only: 3 units at speed 10 make 30 degrees of yaw,
    // and -2 units make 20 of pitch.
    world.step(2);
    EXPECT_NEAR(orbit->yaw(), 30, 1e-3f);
    EXPECT_NEAR(orbit->pitch(), 20, 1e-3f);
    world.step();
    EXPECT_NEAR(orbit->yaw(), 30, 1e-3f) << "a finger that stays still turns nothing";
}

// A wall across the camera's way, `wallDistance` behind the pivot.
struct Wall {
    std::optional<float> distance;
    // Gives how far the sphere's centre travels before it touches, or nothing when that exceeds
    // the reach asked for: a wall at 2.0 and a radius of 0.2 give 1.8.
    std::optional<float> cast(float radius, float maxDistance) const {
        if (!distance || *distance - radius > maxDistance) return std::nullopt;
        return *distance - radius;
    }
};

TEST_F(OrbitCameraTest, theGuardPullsTheCameraInFrontOfAWallAtOnceAndEasesBackOut) {
    Wall wall;
    auto& guard = rig.object().addComponent<WallClipGuard>();
    guard.sphereRadius = 0.2f;
    guard.margin = 0.1f;
    guard.minDistance = 0.5f;
    // Stands in for the physics query and reads wall by reference, so setting wall.distance
    // between steps changes what the next cast meets.
    guard.sphereCast = [&](Vec3, float radius, Vec3 direction, float maxDistance, std::uint32_t) {
        EXPECT_TRUE(near(direction, -pivot.forward(), 1e-5f));
        return wall.cast(radius, maxDistance);
    };
    orbit->distance = 4.0f;
    world.step();
    EXPECT_FLOAT_EQ(guard.currentDistance(), 4.0f);
    EXPECT_FALSE(guard.isProtecting());

    struct Case {
        std::optional<float> wall;
        float distance;
    };
    // A wall at 2.0 stops the centre at 1.8 and the margin leaves 1.7; one at 0.3 would leave
    // about 0, so minDistance holds 0.5; one at 9.0 is out of reach.
    for (const Case& c : {Case{2.0f, 1.7f}, Case{0.3f, 0.5f}, Case{9.0f, 4.0f}}) {
        SCOPED_TRACE(c.wall.value_or(-1));
        wall.distance = c.wall;
        // Switching off and on drops the eased distance; otherwise the last case would still be
        // easing out from 0.5 after its single frame.
        guard.setEnabled(false);
        guard.setEnabled(true);
        world.step();
        EXPECT_FLOAT_EQ(guard.currentDistance(), c.distance);
        EXPECT_TRUE(near(view.position(), behindPivot(c.distance), 1e-4f));
    }

    wall.distance = 2.0f;
    world.step();
    EXPECT_TRUE(guard.isProtecting());
    EXPECT_FLOAT_EQ(guard.currentDistance(), 1.7f) << "pulled in within the frame";
    wall.distance.reset();
    world.step();
    EXPECT_GT(guard.currentDistance(), 1.7f);
    EXPECT_LT(guard.currentDistance(), 4.0f);
    world.step(300);
    EXPECT_NEAR(guard.currentDistance(), 4.0f, 1e-3f);
    EXPECT_TRUE(near(view.position(), behindPivot(4.0f), 1e-3f));
}

TEST_F(OrbitCameraTest, theGuardStopsAtARealWallOnItsMaskOnly) {
    SceneObject& wall = world->createObject("Wall");
    wall.transform().setPosition({0, 0, -2});
    wall.addComponent<BoxCollider>().size = {10, 10, 0.2f}; // its face towards the rig at z = -1.9
    wall.setLayer(8);

    auto& guard = rig.object().addComponent<WallClipGuard>();
    guard.sphereRadius = 0.2f;
    guard.margin = 0.1f;
    orbit->distance = 4.0f;
    world.step(); // the sphere's centre stops 0.2 short of the face, the camera 0.1 nearer still
    EXPECT_NEAR(guard.currentDistance(), 1.6f, 1e-3f);
    EXPECT_TRUE(near(view.position(), {0, 0, -1.6f}, 1e-3f));

    // Clears the bit of the wall's layer; the many frames leave time to ease back out.
    guard.layerMask = ~(1u << 8);
    world.step(300);
    EXPECT_FALSE(guard.isProtecting());
    EXPECT_NEAR(guard.currentDistance(), 4.0f, 1e-3f);
}

} // namespace
} // namespace veradell::test
