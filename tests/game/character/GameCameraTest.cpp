/*
 * Checks the camera components: the orbit rig steered by a pad, touch turning, fixed views on a
 * key, billboards and the switch to a conversation view. In the rig, stick input goes to
 * CameraTest, which accumulates pitch and yaw and passes them on through PlayerCamera to the rig
 * and its pivot. Billboards find their camera through the GameState hub and the same PlayerCamera.
 * Inputs are set on virtual devices and take effect in the next step, so most checks follow at
 * least one frame.
 */
#include "game/GameTestWorld.h"

#include "engine/input/Controllers.h"
#include "engine/input/Input.h"
#include "engine/kits/OrbitCamera.h"
#include "engine/kits/TweenSystem.h"
#include "engine/kits/WallClipGuard.h"
#include "engine/render/Camera.h"
#include "game/character/camera/BillBoardManager.h"
#include "game/character/camera/CamaraPlayer.h"
#include "game/character/camera/CameraPositionChange.h"
#include "game/character/camera/CameraTest.h"
#include "game/character/camera/PlayerCamera.h"
#include "game/character/camera/touchCam.h"
#include "game/core/GameState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace veradell::test {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using game::PlayerCamera;
using Tovrel::Camera::CameraTest;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The camera rig: root (CameraTest, PlayerCamera), pivot, and a pad whose
// right stick the test holds.
class GameCameraTest : public ::testing::Test {
protected:
    // The initializers follow the declaration order of the members, and the references depend on
    // it: the world comes first, then the rig, then the pivot as its child. The pad is attached
    // last, when the camera already exists.
    GameCameraTest()
        : controllers(tw->system<engine::ControllerSystem>()), rig(tw->createObject("CameraRig")),
          pivot(tw->createObject("Pivot", &rig.transform())), follow(rig.addComponent<PlayerCamera>()),
          camera(rig.addComponent<CameraTest>()), player(tw->createObject("Player")) {
        follow.Rig = rig.transform();
        follow.Pivot = pivot.transform();
        camera._playerCamera = follow;
        pad = &static_cast<engine::VirtualDevice&>(
            controllers.attachDevice(std::make_unique<engine::VirtualDevice>("Pad")));
    }

    // The pad keeps the value after the frames have run, so a test has to pass a zero stick to let
    // go.
    void holdRightStick(Vec2 value, int frames) {
        pad->updateRightStickWithRawValue(value);
        tw.step(frames);
    }

    GameTestWorld tw;
    engine::ControllerSystem& controllers;
    engine::VirtualDevice* pad = nullptr;
    SceneObject& rig;
    SceneObject& pivot;
    PlayerCamera& follow;
    CameraTest& camera;
    SceneObject& player;
};

TEST_F(GameCameraTest, pitchStopsAtItsLimitsAndYawWrapsByRemainderKeepingItsSign) {
    // The angle grows by sensitivity times stick per frame, without the frame time: five frames at
    // 10 give 50 degrees.
    camera.ControlRotationSensitivity = 10.0f;
    struct Case {
        Vec2 stick;
        int frames;
        Vec2 expected; // (pitch, yaw)
    };
    // The rows continue from one another. Five more frames down would make 100 and stop at 75, and
    // from there 20 frames up would make -125 and stop at -45. The last row starts at -50 and goes
    // 370 further back.
    const std::vector<Case> cases{
        {{0.0f, -1.0f}, 5, {50.0f, 0.0f}},     // stick down looks down
        {{0.0f, -1.0f}, 5, {75.0f, 0.0f}},     // and stops at 75
        {{0.0f, 1.0f}, 20, {-45.0f, 0.0f}},    // up stops at -45
        {{1.0f, 0.0f}, 37, {-45.0f, 10.0f}},   // 370 wraps to 10
        {{-1.0f, 0.0f}, 6, {-45.0f, -50.0f}},  // the other way goes negative
        {{-1.0f, 0.0f}, 37, {-45.0f, -60.0f}}, // -420 wraps to -60, still negative
    };
    for (const Case& c : cases) {
        holdRightStick(c.stick, c.frames);
        EXPECT_NEAR(camera.GetControlRotation().x, c.expected.x, 1e-3f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(camera.GetControlRotation().y, c.expected.y, 1e-3f) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(GameCameraTest, theRigFollowsThePlayerOnlyOnceOneIsSet) {
    player.transform().setPosition({3.0f, 0.0f, 4.0f});
    // The angles build up by one degree per frame to (30, 30) even without a player; they are just
    // not applied to the rig yet.
    holdRightStick({1.0f, -1.0f}, 30);
    expectNear(rig.transform().position(), Vec3::zero());
    EXPECT_EQ(rig.transform().localRotation(), Quat::identity());

    camera.Player = player;
    holdRightStick({0.0f, 0.0f}, 1);
    // No smoothing time set: the follow is all but immediate.
    expectNear(rig.transform().position(), {3.0f, 0.0f, 4.0f}, 1e-3f);
    // Yaw goes to the rig and pitch to its child, so the rig itself stays upright and the camera
    // tilts on the pivot.
    EXPECT_EQ(rig.transform().localRotation(), Quat::euler(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(pivot.transform().localRotation(), Quat::euler(30.0f, 0.0f, 0.0f));

    // Disabled, the rig stays put and the angles are kept.
    camera.setEnabled(false);
    player.transform().setPosition({10.0f, 0.0f, 0.0f});
    const Vec3 kept = rig.transform().position();
    holdRightStick({1.0f, 0.0f}, 10);
    expectNear(rig.transform().position(), kept);
    camera.setEnabled(true);
    EXPECT_EQ(camera.GetControlRotation(), Vec2(30.0f, 30.0f));
}

TEST_F(GameCameraTest, aSmoothedRigTurnsAndFollowsPartWay) {
    follow.RotationSpeed = 6.0f;
    follow.PositionSmoothDamp = 0.5f;
    camera.ControlRotationSensitivity = 90.0f;
    camera.Player = player;
    player.transform().setPosition({0.0f, 0.0f, 10.0f});
    holdRightStick({1.0f, 0.0f}, 1);
    const float turned = rig.transform().localEulerAngles().y;
    // A rotation speed of 6 at 60 frames a second gives a share of 0.1 per frame, so 9 of the 90
    // degrees.
    EXPECT_NEAR(turned, 90.0f * 6.0f * tw.dt, 0.1f); // a tenth of the way
    const float followed = rig.transform().position().z;
    EXPECT_GT(followed, 0.0f);
    EXPECT_LT(followed, 1.0f);
    // Five seconds are ten times the damping time, enough for the rest of both the turn and the
    // follow to die away.
    holdRightStick({0.0f, 0.0f}, 300);
    EXPECT_NEAR(rig.transform().position().z, 10.0f, 1e-2f);
    EXPECT_EQ(rig.transform().localRotation(), Quat::euler(0.0f, 90.0f, 0.0f));
}

TEST_F(GameCameraTest, theControllerTypeComesFromTheFirstJoystickName) {
    struct Case {
        std::vector<std::string> names;
        std::string expected;
    };
    // No joystick at all also counts as OTHER. In the last row the second name would match, but
    // just the first one decides.
    const std::vector<Case> cases{
        {{}, "OTHER"},
        {{"Xbox Wireless Controller"}, "XBOX"},
        {{"Sony PLAYSTATION(R)3 Controller"}, "PS"},
        {{"Generic USB Joystick"}, "OTHER"},
        {{"Generic USB Joystick", "XBOX 360"}, "OTHER"},
    };
    auto& keys = tw->system<engine::InputSystem>();
    for (const Case& c : cases) {
        keys.setJoystickNames(c.names);
        tw.step();
        EXPECT_EQ(camera.getControllerType(), c.expected) << (c.names.empty() ? "none" : c.names.front());
    }
}

TEST_F(GameCameraTest, anAttachedControllerIsAnnouncedOnceWhileEnabledAndNeverAfter) {
    tw->system<engine::InputSystem>().setJoystickNames({"Xbox Wireless Controller"});
    // Repeated switching must not pile up listeners: with one left over per round, the single
    // attach below would be announced several times.
    for (int i = 0; i < 3; ++i) {
        camera.setEnabled(false);
        camera.setEnabled(true);
    }
    tw.step();
    controllers.attachDevice(std::make_unique<engine::VirtualDevice>("Xbox"));
    EXPECT_EQ(tw.log().count("You connected an xbox controller!"), 1u);

    camera.setEnabled(false);
    controllers.attachDevice(std::make_unique<engine::VirtualDevice>("Xbox 2"));
    EXPECT_EQ(tw.log().count("You connected an xbox controller!"), 1u);

    camera.setEnabled(true);
    // Destroying the rig removes the camera and follow components with it, so their references
    // must not be used past this point. The last attach shows that no listener outlives them.
    tw->destroy(rig);
    tw.step();
    controllers.attachDevice(std::make_unique<engine::VirtualDevice>("Xbox 3"));
    EXPECT_EQ(tw.log().count("You connected an xbox controller!"), 1u);
}

TEST_F(GameCameraTest, enablingUnlocksTheTouchControls) {
    camera.setEnabled(false);
    controllers.setTouchControlsEnabled(false);
    camera.setEnabled(true);
    EXPECT_TRUE(controllers.touchControlsEnabled());
}

TEST_F(GameCameraTest, onlyTheFirstTouchTurnsATouchCamObject) {
    SceneObject& view = tw->createObject("TouchView");
    auto& touch = view.addComponent<game::touchCam>();
    auto& keys = tw->system<engine::InputSystem>();
    tw.step();
    EXPECT_EQ(view.transform().rotation(), Quat::identity());

    keys.touchDown(0, {100.0f, 100.0f});
    tw.step();
    // The second finger lands far from the first. If the view took its movement, or the gap
    // between the two fingers, the rotation would change here.
    keys.touchDown(1, {600.0f, 600.0f});
    tw.step();
    keys.touchMove(1, {1200.0f, 100.0f}); // the second finger moves: nothing turns
    tw.step();
    EXPECT_EQ(view.transform().rotation(), Quat::identity());

    // A quarter of the width turns 45 degrees; a tenth of the height up tilts -9, which wraps to 351.
    keys.touchMove(0, {420.0f, 172.0f});
    tw.step();
    EXPECT_NEAR(touch.xAngle, 45.0f, 1e-3f);
    EXPECT_NEAR(touch.yAngle, 351.0f, 1e-3f);
    EXPECT_EQ(view.transform().rotation(), Quat::euler(351.0f, 45.0f, 0.0f));
}

TEST_F(GameCameraTest, anUpsideDownTouchViewTurnsTheOtherWay) {
    SceneObject& view = tw->createObject("TouchView");
    auto& touch = view.addComponent<game::touchCam>();
    auto& keys = tw->system<engine::InputSystem>();
    tw.step();
    // At a tilt of 180 the horizontal sign flips, so a quarter of the width gives -45 instead of
    // 45, which wraps to 315.
    touch.yAngle = 180.0f;
    keys.touchDown(0, {0.0f, 0.0f});
    tw.step();
    keys.touchMove(0, {320.0f, 0.0f});
    tw.step();
    EXPECT_NEAR(touch.yAngle, 180.0f, 1e-3f);
    EXPECT_NEAR(touch.xAngle, 315.0f, 1e-3f);
}

TEST_F(GameCameraTest, cameraPositionChangeCyclesThroughItsViewsOnQ) {
    SceneObject& view = tw->createObject("Views");
    auto& views = view.addComponent<game::CameraPositionChange>();
    // Position and rotation are parallel lists read with the same index, so both need an entry for
    // each view.
    views.position = {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
    views.rotation = {{0.0f, 10.0f, 0.0f}, {0.0f, 20.0f, 0.0f}, {0.0f, 30.0f, 0.0f}};
    tw.step();
    EXPECT_EQ(views.positionList, 0);
    expectNear(view.transform().position(), {1.0f, 0.0f, 0.0f});

    auto& keys = tw->system<engine::InputSystem>();
    for (int expected : {1, 2, 0, 1}) {
        keys.pressKey(engine::Key::Q);
        tw.step();
        // The release gets a frame of its own, so the next round is a new press. Checking after it
        // also shows that one press moves on by one view, with 2 wrapping to 0.
        keys.releaseKey(engine::Key::Q);
        tw.step();
        EXPECT_EQ(views.positionList, expected);
        expectNear(view.transform().position(), views.position[static_cast<std::size_t>(expected)]);
        EXPECT_EQ(view.transform().rotation(), Quat::euler(views.rotation[static_cast<std::size_t>(expected)]));
    }
}

TEST_F(GameCameraTest, aBillboardFacesTheGameCameraAboutTheVerticalAxisOnly) {
    SceneObject& lens = tw->createObject("Main Camera", &pivot.transform());
    // The billboard reaches its camera through a chain: the hub's MainCameraGame names the rig,
    // and the rig's PlayerCamera names the lens. Each link has to be set.
    follow.Camera = lens.addComponent<engine::Camera>();
    SceneObject& hubObject = tw->createObject("GameState");
    hubObject.addComponent<game::GameState>().MainCameraGame = rig;

    SceneObject& sign = tw->createObject("Sign");
    sign.addComponent<game::BillBoardManager>();
    sign.transform().setPosition({0.0f, 0.0f, 5.0f});
    // From the sign the lens lies at (5, 10, 0). With the height removed that leaves the +x
    // direction, so the sign turns but does not lean back.
    lens.transform().setPosition({5.0f, 10.0f, 5.0f}); // well above the sign
    tw.step();
    expectNear(sign.transform().forward(), {1.0f, 0.0f, 0.0f});
    expectNear(sign.transform().up(), Vec3::up());
}

TEST_F(GameCameraTest, aBillboardWithoutACameraKeepsTrying) {
    SceneObject& sign = tw->createObject("Sign");
    auto& billboard = sign.addComponent<game::BillBoardManager>();
    // Two frames without a hub must pass quietly with the camera still empty. The search is
    // repeated later, so a sign may exist before the camera does.
    tw.step(2);
    EXPECT_FALSE(billboard.camera);

    SceneObject& lens = tw->createObject("Main Camera", &pivot.transform());
    follow.Camera = lens.addComponent<engine::Camera>();
    tw->createObject("GameState").addComponent<game::GameState>().MainCameraGame = rig;
    tw.step();
    EXPECT_EQ(billboard.camera.get(), follow.Camera.get());
}

TEST_F(GameCameraTest, camaraPlayerTakesTheCameraToAConversationViewAndBack) {
    SceneObject& freeRig = tw->createObject("FreeLookRig");
    SceneObject& lens = tw->createObject("Camera", &freeRig.transform());
    auto& orbit = freeRig.addComponent<engine::OrbitCamera>();
    auto& guard = freeRig.addComponent<engine::WallClipGuard>();
    // Reports no obstacle for any cast, so the guard has no wall to react to during the frames
    // below.
    guard.sphereCast = [](Vec3, float, Vec3, float, std::uint32_t) { return std::optional<float>(); };
    SceneObject& canvas = tw->createObject("CanvasConversation");
    canvas.setActive(false);
    SceneObject& controls = tw->createObject("InputMobile");

    SceneObject& holder = tw->createObject("CamaraPlayer");
    auto& conversation = holder.addComponent<game::CamaraPlayer>();
    conversation.camaraCurrent = freeRig;
    conversation.gameCamera = lens;
    conversation.CanvasConversation = canvas;
    conversation.InputMobile = controls;
    tw.stepSeconds(1.5f); // past the first second, the view turns all the way at once
    // The pose is set after the last frame, so the orbit camera can't move it again. It is the
    // pose that returnCamaraPosition() must bring back.
    lens.transform().setPosition({0.0f, 2.0f, -4.0f});
    lens.transform().setRotation(Quat::euler(10.0f, 0.0f, 0.0f));

    const Quat view = Quat::euler(0.0f, 90.0f, 0.0f);
    conversation.setCameraPosition({5.0f, 1.0f, 5.0f}, view);
    // Both components steer the same camera, so they are off during the conversation and switched
    // on again on return.
    EXPECT_FALSE(orbit.enabled());
    EXPECT_FALSE(guard.enabled());
    EXPECT_TRUE(canvas.activeSelf());
    expectNear(lens.transform().position(), {5.0f, 1.0f, 5.0f});
    EXPECT_EQ(lens.transform().rotation(), view);

    conversation.returnCamaraPosition();
    EXPECT_TRUE(orbit.enabled());
    EXPECT_TRUE(guard.enabled());
    EXPECT_FALSE(canvas.activeSelf());
    expectNear(lens.transform().position(), {0.0f, 2.0f, -4.0f});
    EXPECT_EQ(lens.transform().rotation(), Quat::euler(10.0f, 0.0f, 0.0f));

    conversation.InputMobileEnable(false);
    EXPECT_FALSE(controls.activeSelf());
    EXPECT_EQ(conversation.getCanvas().get(), &canvas);
}

} // namespace
} // namespace veradell::test
