/*
 * Flies two broom controllers in a small physics world and compares their bodies, tilt and target
 * velocities with worked numbers. Input goes in as held keys or virtual axes, a step lets the
 * controller act on the rigid body, and the test then reads the result. Components start during
 * the first step, so references such as rb are read after it. Axes and keys keep their value until
 * changed, which lets one test build a second phase on the first.
 */
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/vehicles/BroomControllerStable.h"
#include "game/vehicles/BroomstickControl.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veradell::test {

using game::BroomControllerStable;
using game::BroomstickControl;

namespace {

// One physics step a frame, no ground under the broom.
class BroomWorld : public ::testing::Test {
protected:
    // Builds a 1.8 m long box body with its long side on z and adds the controller last, so the
    // body and collider are already there. The returned controller has not started yet; the caller
    // has to step the world first.
    template <class Flyer>
    Flyer& broom(Vec3 at) {
        SceneObject& object = tw->createObject("Broom");
        object.transform().setPosition(at);
        object.addComponent<RigidBody>();
        object.addComponent<BoxCollider>().size = {0.3f, 0.3f, 1.8f};
        return object.addComponent<Flyer>();
    }

    // The keys stay down over later steps until release is called with them.
    void hold(std::vector<Key> keys) {
        for (Key key : keys) tw->system<InputSystem>().pressKey(key);
    }
    void release(std::vector<Key> keys) {
        for (Key key : keys) tw->system<InputSystem>().releaseKey(key);
    }

    // With frames of 0.02 s, step(25) is half a second.
    TestWorld tw{0.02f};
};

// The body reference is asserted first because the two checks after it dereference it.
TEST_F(BroomWorld, theStableBroomTurnsItsGravityOffAndSweepsAtStart) {
    BroomControllerStable& flyer = broom<BroomControllerStable>({0, 10, 0});
    tw.step();
    ASSERT_TRUE(flyer.rb);
    EXPECT_FALSE(flyer.rb->useGravity);
    EXPECT_TRUE(flyer.rb->continuousCollision);
}

TEST_F(BroomWorld, theStableBroomStaysInItsBandAtBothEdges) {
    const float g = std::fabs(Physics::gravity().y);
    struct Case {
        const char* what;
        float height;
        std::vector<Key> keys;
        float lowest; // where it may be after one step
        float highest;
        int climb; // sign of the vertical velocity after the step
    };
    // Heights sit 0.01 m to either side of the band's edges, 1 and 50, so one step is enough to
    // cross an edge. At 50.01 with Space, for example, the broom must end between 49.9 and 50.0
    // and be moving down.
    const Case cases[] = {
        {"just over the top with Space: cut back, then gravity instead of lift",
         50.01f,
         {Key::Space},
         49.9f,
         50.0f,
         -1},
        {"just under the top with Space: lift, never past the top", 49.99f, {Key::Space}, 49.99f, 50.0f, 1},
        {"at the top with Space: gravity", 50.0f, {Key::Space}, 49.9f, 50.0f, -1},
        {"just over the bottom with Left Ctrl: dives, never under the bottom", 1.01f, {Key::LeftCtrl}, 1.0f, 1.01f, -1},
        {"just under the bottom: put back on it", 0.99f, {}, 1.0f, 1.0f, 0},
        {"at the bottom with Left Ctrl: gravity, and put back", 1.0f, {Key::LeftCtrl}, 1.0f, 1.0f, 0},
        {"Space and Left Ctrl: climbing wins", 10.0f, {Key::Space, Key::LeftCtrl}, 10.0f, 10.1f, 1},
    };
    // Each case gets its own world, so keys held in one case cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld fresh{0.02f};
        SceneObject& object = fresh->createObject("Broom");
        object.transform().setPosition({0, c.height, 0});
        auto& body = object.addComponent<RigidBody>();
        object.addComponent<BroomControllerStable>();
        fresh.step(); // starts it
        // The starting step may already have moved the body, so height and speed are set again.
        body.setPosition({0, c.height, 0});
        body.setVelocity(Vec3::zero());
        for (Key key : c.keys) fresh->system<InputSystem>().pressKey(key);
        fresh.step(); // the keys arrive
        // The step that delivers the keys can move the body too. Resetting it once more makes the
        // next step the single one that is measured, from the exact height and from rest.
        body.setPosition({0, c.height, 0});
        body.setVelocity(Vec3::zero());
        fresh.step();
        const float y = body.position().y;
        // The extra 1e-4 absorbs float rounding at the edges of the band.
        EXPECT_GE(y, c.lowest - 1e-4f);
        EXPECT_LE(y, c.highest + 1e-4f);
        const float vy = body.velocity().y;
        if (c.climb > 0) {
            EXPECT_GT(vy, 0.0f);
        } else if (c.climb < 0) {
            EXPECT_LT(vy, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(vy, 0.0f);
        }
        // This picks the two cases at or above the top. Starting from rest, one step of doubled
        // gravity gives -2 * g * 0.02, about -0.39 m/s for a g of 9.81. The dive near the bottom
        // also goes down but is left out by its height.
        if (c.climb < 0 && c.height >= 50.0f) {
            EXPECT_NEAR(vy, -2.0f * g * 0.02f, 0.05f) << "gravity times two";
        }
    }
}

TEST_F(BroomWorld, theStableBroomPushesForwardTurnsAndBanksIntoTheTurn) {
    BroomControllerStable& flyer = broom<BroomControllerStable>({0, 10, 0});
    VirtualInput::setAxis("Vertical", 1.0f);
    VirtualInput::setAxis("Horizontal", 1.0f);
    tw.step(25); // half a second
    EXPECT_GT(flyer.rb->velocity().z, 0.0f);
    const Vec3 euler = flyer.transform().localEulerAngles();
    // 0.48 s is 24 of the 25 steps, which gives 28.8 degrees; the tolerance of 2 also admits the
    // 30 degrees of a full half second.
    EXPECT_NEAR(euler.y, 60.0f * 0.48f, 2.0f) << "60 degrees a second about its own up";
    // A right turn banks to the negative side, and by now the tilt must be past -15 without
    // exceeding its limit of -20.
    EXPECT_LT(flyer.currentTilt, -15.0f);
    EXPECT_GE(flyer.currentTilt, -20.0f);

    const float slow = flyer.rb->velocity().length();
    hold({Key::LeftShift});
    tw.step(10);
    const float boosted = flyer.rb->velocity().length() - slow;
    // Ten steps are 0.2 s. A plain push of 15 would add 3 m/s and a doubled one 6, so the
    // threshold of 4.5 lies halfway between them.
    EXPECT_GT(boosted, 15.0f * 0.2f * 1.5f) << "twice the push while boosting";
}

TEST_F(BroomWorld, theSimpleBroomFliesWhereTheCameraLooks) {
    SceneObject& eye = tw->createObject("Eye");
    eye.setTag("MainCamera");
    eye.transform().setRotation(Quat::euler(0, 90, 0)); // looking along +x
    eye.addComponent<Camera>();
    BroomstickControl& flyer = broom<BroomstickControl>({0, 10, 0});
    VirtualInput::setAxis("Vertical", 1.0f);
    tw.step(30);
    // The broom itself was created facing +z, so speed along x with none along z shows that the
    // camera sets the direction.
    EXPECT_GT(flyer.targetVelocity.x, 9.0f);
    EXPECT_NEAR(flyer.targetVelocity.z, 0.0f, 1e-3f);
    EXPECT_NEAR(flyer.rigidbodyC->velocity().x, flyer.targetVelocity.x, 0.3f);

    hold({Key::Space});
    tw.step(10);
    EXPECT_GT(flyer.upSpeed, 5.0f);
    release({Key::Space});
    tw.step();
    // The comparison is exact, since the climb speed has to be reset in that one step and not fade
    // out.
    EXPECT_EQ(flyer.upSpeed, 0.0f) << "letting go of Space stops the climb at once";
    EXPECT_EQ(flyer.targetVelocity.y, 0.0f);
}

TEST_F(BroomWorld, theSimpleBroomsHeadingStaysWithinADegreeOfNorth) {
    BroomstickControl& flyer = broom<BroomstickControl>({0, 10, 0});
    // Both directions run on the same broom, so the second pass also has to replace the heading
    // left by the first.
    for (float h : {-1.0f, 1.0f}) {
        VirtualInput::setAxis("Horizontal", h);
        tw.step(3);
        EXPECT_NEAR(flyer.rotationBr, h, 1e-5f);
        const float yaw = flyer.transform().eulerAngles().y;
        // A heading of -1 degree can read as 359, and min(359, 1) gives the distance from north on
        // either side.
        EXPECT_LE(std::min(yaw, 360.0f - yaw), 1.0f + 1e-3f);
    }
}

} // namespace
} // namespace veradell::test
