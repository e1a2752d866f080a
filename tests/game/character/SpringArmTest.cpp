/*
 * Checks how far a camera arm lets its socket sit behind it when something is in the way. A wall
 * is placed at a chosen distance, the world is stepped and the socket's local position is read
 * back as a length. The cases cover a plain block, smoothing over time, the layer mask, and a
 * radius worked out from the camera's near plane.
 */
#include "game/character/MotorWorld.h"

#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "game/character/camera/SpringArm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veradell::test {
namespace {

using engine::Vec3;

// An arm 2 m above the floor looking along +z, its socket at the full 3 m.
class SpringArmTest : public MotorWorld {
protected:
    // The socket is a child of the arm, so its local z is the arm's length with the sign turned.
    // The mask lets the arm notice the default layer alone.
    SpringArmTest()
        : arm(tw->createObject("SpringArm")), socket(tw->createObject("CollisionSocket", &arm.transform())) {
        arm.transform().setPosition({0.0f, 2.0f, 0.0f});
        socket.transform().setLocalPosition({0.0f, 0.0f, -3.0f});
        spring = &arm.addComponent<game::SpringArm>();
        spring->CollisionSocket = socket.transform();
        spring->CollisionMask = 1u << engine::Layers::kDefault;
    }

    // A wall whose near face lies `distance` behind the arm.
    engine::SceneObject& wallBehind(float distance) {
        // The box is 1 m deep, so its centre lies half a metre beyond the near face: a distance of
        // 1 puts the centre at z = -1.5 and the face at z = -1.
        return box("Wall", {0.0f, 2.0f, -distance - 0.5f}, {4.0f, 4.0f, 1.0f});
    }

    float socketDistance() const { return -socket.transform().localPosition().z; }

    engine::SceneObject& arm;
    engine::SceneObject& socket;
    game::SpringArm* spring = nullptr;
};

TEST_F(SpringArmTest, aWallOneUnitBehindShortensTheArmToWhereTheSphereTouchesIt) {
    wallBehind(1.0f);
    tw.step();
    // The sphere's centre stops one radius short of the wall: 1 - 0.25 = 0.75.
    EXPECT_NEAR(socketDistance(), 1.0f - 0.25f, 1e-2f);
}

TEST_F(SpringArmTest, theSocketGlidesToTheNewLengthWithItsSmoothingTime) {
    // With smoothing, one frame must shorten the arm a little but leave it more than 0.5 m from
    // its goal of 0.75.
    spring->SpeedDamp = 0.2f;
    wallBehind(1.0f);
    tw.step();
    const float first = socketDistance();
    EXPECT_LT(first, 3.0f);
    EXPECT_GT(first, 0.75f + 0.5f);
    tw.stepSeconds(2.0f);
    EXPECT_NEAR(socketDistance(), 0.75f, 1e-2f);
}

TEST_F(SpringArmTest, nothingInTheWayOrOnlyOtherLayersKeepsTheTargetLength) {
    tw.step();
    EXPECT_NEAR(socketDistance(), 3.0f, 1e-4f);
    // Layer 9 is not in the mask, so the same wall that shortened the arm before is ignored.
    wallBehind(1.0f).setLayer(9);
    tw.step(2);
    EXPECT_NEAR(socketDistance(), 3.0f, 1e-4f);
}

TEST_F(SpringArmTest, theCameraSetsTheRadiusFromItsNearPlaneAndSitsOnIt) {
    engine::SceneObject& lens = tw->createObject("Main Camera", &socket.transform());
    auto& camera = lens.addComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClip = 0.3f;
    camera.setAspect(2.0f);
    spring->Camera = camera;
    spring->CameraViewportExtentsMultipllier = 1.0f;
    wallBehind(1.0f);
    tw.step();

    // Half the near plane's height is tan(30°) * 0.3 = 0.173, and at an aspect of 2 half its width
    // is twice that. The radius is the distance to a corner, about 0.387, which leaves the socket
    // about 0.613 behind the arm.
    const float h = std::tan(30.0f * engine::math::kDeg2Rad) * 0.3f;
    const float radius = std::sqrt(h * h + 4.0f * h * h);
    EXPECT_NEAR(spring->CollisionRadius, radius, 1e-5f);
    EXPECT_EQ(lens.transform().localPosition(), Vec3(0.0f, 0.0f, -0.3f));
    EXPECT_NEAR(socketDistance(), 1.0f - radius, 1e-2f);
}

} // namespace
} // namespace veradell::test
