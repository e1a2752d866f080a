/*
 * Builds two drivable cars from boxes and cylinders: a parked one the player gets into, and one
 * belonging to a hidden time-trial course. addTownCar runs buildCar for both and hands the parts
 * in Car to the component that uses them, EnterExitSingle for the parked car and CarMiniGame for
 * the trial. The parked car starts with its driving and sound components off; the trial car keeps
 * them on but sits under a root that is switched off until the pad starts it. World positions are
 * set while building, so the trial's root and its Course stay unmoved at the origin.
 */
#include "content/TownCar.h"

#include "content/PlayerKit.h"
#include "content/SoundMaking.h"
#include "content/UiParts.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/kits/CarController.h"
#include "engine/kits/CarEngineSound.h"
#include "engine/kits/CarUserControl.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuGame.h"
#include "game/vehicles/CarLaps.h"
#include "game/vehicles/CarMiniGame.h"
#include "game/vehicles/ColissionAuto.h"
#include "game/vehicles/EnterExitSingle.h"
#include "game/vehicles/FinishLine.h"
#include "game/vehicles/RestartMiniGameCar.h"
#include "game/vehicles/SpawnPoint.h"
#include "game/vehicles/TimeTrialStart.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

constexpr float kWheelRadius = 0.3f;
constexpr float kTrackZ = -45.0f; // the time-trial's straight runs along x here
// Origin of the trial car at the start, not the painted line. The line lies 3 m further on at x =
// -45, and the front bumper reaches 1.88 m ahead to -46.12, so the car starts just behind it. From
// here to kFinishX is 88 m.
constexpr float kStartX = -48.0f;
constexpr float kFinishX = 40.0f;

const Color kTyre{0.12f, 0.12f, 0.13f};
const Color kGlass{0.25f, 0.35f, 0.42f};
const Color kLamp{1.0f, 0.95f, 0.7f};

// A low idle hum that loops without a click: whole cycles of a 50 Hz note and
// its overtones, beating at the firing rate, with a little roughness.
std::shared_ptr<engine::AudioClip> engineHum() {
    // The lambda holds this generator by reference, so the clip's samples have to be written
    // before engineHum returns. The tone peaks below 0.95 and the firing factor runs from 0.5 to
    // 1.0, so with the final halving the tonal part stays under 0.475.
    SoundNoise noise;
    return writtenClip("car_engine", 1.0f, [&](float t) {
        const float phase = 2.0f * engine::math::kPi * 50.0f * t;
        const float tone = 0.5f * std::sin(phase) + 0.3f * std::sin(2.0f * phase) + 0.15f * std::sin(3.0f * phase);
        const float firing = 0.75f + 0.25f * std::sin(4.0f * phase);
        return 0.5f * (tone * firing + 0.05f * noise.next());
    });
}

// Position and size are local to the parent. The size is set as the object's scale, so anything
// hung under a piece would be stretched with it; parts that need children hang on an unscaled
// object instead.
SceneObject& piece(engine::World& world, SceneObject& parent, const char* name, Vec3 at, Vec3 size, Color color,
                   const char* shape = "box") {
    SceneObject& object = world.createObject(name, &parent.transform());
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(size);
    paint(object, shape, color);
    return object;
}

// A positive pitch tilts the view down. Each camera brings its own listener and starts inactive,
// so building two per car doesn't add extra active views or ears to the scene; whoever uses the
// car switches one on.
SceneObject& carCamera(engine::World& world, SceneObject& car, const char* name, Vec3 at, float pitch) {
    SceneObject& lens = world.createObject(name, &car.transform());
    lens.setTag("MainCamera");
    lens.transform().setLocalPosition(at);
    lens.transform().setLocalRotation(Quat::angleAxis(pitch, Vec3::right()));
    lens.addComponent<engine::Camera>().nearClip = 0.1f;
    lens.addComponent<engine::AudioListener>();
    lens.setActive(false);
    return lens;
}

// Handles to the parts of a built car that its users need to wire up. The objects belong to the
// world; the pointers are only read during setup, and the components keep their own references.
struct Car {
    SceneObject* root = nullptr;
    SceneObject* insideCamera = nullptr;
    SceneObject* outsideCamera = nullptr;
    SceneObject* headlights = nullptr;
};

// A two-box town car: body, cabin with windows, bumpers, four wheels on their
// colliders, headlamps with their (switched) lights and the two cameras. Its
// origin, the centre of mass, sits low at the wheel hubs so that it corners
// without tipping.
Car buildCar(engine::World& world, const char* name, Vec3 at, float yaw, Color paintColor) {
    Car car;
    SceneObject& root = world.createObject(name);
    root.setTag("Auto");
    root.transform().setPositionAndRotation(at, Quat::angleAxis(yaw, Vec3::up()));
    car.root = &root;

    // The body spans 0.11 to 0.73 in height and the cabin starts at 0.72, so they overlap by a
    // centimetre and show no gap. Panes and lamps sit 0.01 outside the box they belong to: the
    // cabin's front face is at z = 0.70 and the windscreen's centre at 0.71, which keeps the two
    // surfaces from flickering.
    SceneObject& shell = piece(world, root, "Body", {0.0f, 0.42f, 0.0f}, {1.62f, 0.62f, 3.6f}, paintColor);
    shell.setTag("Auto");
    shell.addComponent<engine::BoxCollider>();
    SceneObject& cabin = piece(world, root, "Cabin", {0.0f, 1.0f, -0.25f}, {1.46f, 0.56f, 1.9f}, paintColor);
    cabin.setTag("Auto");
    cabin.addComponent<engine::BoxCollider>();
    piece(world, root, "Windscreen", {0.0f, 1.02f, 0.71f}, {1.36f, 0.44f, 0.02f}, kGlass);
    piece(world, root, "RearWindow", {0.0f, 1.02f, -1.21f}, {1.36f, 0.44f, 0.02f}, kGlass);
    piece(world, root, "WindowLeft", {-0.74f, 1.02f, -0.25f}, {0.02f, 0.42f, 1.7f}, kGlass);
    piece(world, root, "WindowRight", {0.74f, 1.02f, -0.25f}, {0.02f, 0.42f, 1.7f}, kGlass);
    piece(world, root, "BumperFront", {0.0f, 0.22f, 1.82f}, {1.66f, 0.16f, 0.12f}, kTyre);
    piece(world, root, "BumperRear", {0.0f, 0.22f, -1.82f}, {1.66f, 0.16f, 0.12f}, kTyre);
    piece(world, root, "TailLights", {0.0f, 0.55f, -1.81f}, {1.4f, 0.1f, 0.02f}, Color(0.8f, 0.1f, 0.1f));

    auto& body = root.addComponent<engine::RigidBody>();
    body.mass = 1100.0f;
    body.angularDrag = 0.5f;
    auto& controller = root.addComponent<engine::CarController>();
    // Front left, front right, rear left, rear right. The names, the controller's slots and
    // wheelModels are filled by the same index, so all of them must keep this order; a swap would
    // steer or drive the wrong wheel.
    const std::array<Vec3, 4> hubs{
        {{-0.72f, 0.0f, 1.2f}, {0.72f, 0.0f, 1.2f}, {-0.72f, 0.0f, -1.2f}, {0.72f, 0.0f, -1.2f}}};
    const std::array<const char*, 4> wheelNames{"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    std::array<engine::Ref<engine::WheelCollider>*, 4> slots{&controller.frontLeftWheel, &controller.frontRightWheel,
                                                             &controller.rearLeftWheel, &controller.rearRightWheel};
    for (std::size_t i = 0; i < hubs.size(); ++i) {
        SceneObject& hub = world.createObject(std::string(wheelNames[i]) + "Hub", &root.transform());
        hub.transform().setLocalPosition(hubs[i]);
        auto& wheel = hub.addComponent<engine::WheelCollider>();
        wheel.radius = kWheelRadius;
        // With the car's origin at y = 0.45, a wheel's lowest point is 0.15 above zero height at
        // the start, less than this 0.2 of travel, so the wheels can reach the ground from where
        // the car is placed.
        wheel.suspensionDistance = 0.2f;
        wheel.rollInfluence = 0.3f;
        *slots[i] = wheel;
        // The visible wheel is an object of its own beside the hub, so it can be posed without
        // moving the collider. The tyre is a child because it needs a fixed quarter turn, laying
        // the cylinder's axis across the car, which posing the parent must not overwrite.
        SceneObject& model = world.createObject(wheelNames[i], &root.transform());
        model.transform().setLocalPosition(hubs[i]);
        SceneObject& tyre = piece(world, model, "Tyre", Vec3::zero(), {0.6f, 0.2f, 0.6f}, kTyre, "cylinder");
        tyre.transform().setLocalRotation(Quat::angleAxis(90.0f, Vec3::forward()));
        controller.wheelModels[i] = model;
    }

    auto& source = root.addComponent<engine::AudioSource>();
    source.spatialBlend = 1.0f;
    source.minDistance = 3.0f;
    source.maxDistance = 60.0f;
    root.addComponent<engine::CarEngineSound>().engineClip = engineHum();
    root.addComponent<engine::CarUserControl>();

    SceneObject& lights = world.createObject("Headlights", &root.transform());
    for (float side : {-0.55f, 0.55f}) {
        // The lamp glass hangs on the car itself and stays visible; only the beams go under the
        // object that is switched. The beams start at z = 1.9, ahead of the bumper's front face at
        // 1.88. Tilted 8 degrees down from about 1 m up, their centre meets the ground some 7 m
        // ahead.
        piece(world, root, side < 0.0f ? "LampLeft" : "LampRight", {side, 0.55f, 1.81f}, {0.3f, 0.14f, 0.02f}, kLamp);
        SceneObject& beam = world.createObject(side < 0.0f ? "BeamLeft" : "BeamRight", &lights.transform());
        beam.transform().setLocalPosition({side, 0.55f, 1.9f});
        beam.transform().setLocalRotation(Quat::angleAxis(8.0f, Vec3::right()));
        auto& light = beam.addComponent<engine::Light>();
        light.type = engine::LightType::Spot;
        light.color = kLamp;
        light.intensity = 2.5f;
        light.range = 30.0f;
        light.spotAngle = 50.0f;
    }
    lights.setActive(false);
    car.headlights = &lights;
    // The inside view sits ahead of the windscreen, above the bonnet, so no pane or cabin wall
    // stands in front of it. The outside one is 7 m behind and 3 m up; 14 degrees down over 7 m
    // drops about 1.75 m, aiming it at the cabin.
    car.insideCamera = &carCamera(world, root, "CarCamera", {0.0f, 1.25f, 0.95f}, 4.0f);
    car.outsideCamera = &carCamera(world, root, "CarCameraOutside", {0.0f, 3.0f, -7.0f}, 14.0f);
    return car;
}

// The getting-in zone round the parked town car, the spot beside the
// driver's door and the on-screen car buttons.
void addTownCarControls(engine::World& world, Car& car, veradell::game::MenuGame& menu, SceneObject& cameraRig) {
    // A parked car must not answer the keys or hum while the player walks. This is done here and
    // not in buildCar because the trial car needs the same components switched on.
    car.root->getComponent<engine::CarController>()->setEnabled(false);
    car.root->getComponent<engine::CarUserControl>()->setEnabled(false);
    car.root->getComponent<engine::CarEngineSound>()->setEnabled(false);
    SceneObject& spot = world.createObject("SpawnPoint", &car.root->transform());
    // Local to the car, so it follows wherever the car is left. Negative x is the left side: at
    // the initial yaw of 90 degrees the spot falls at world (26.3, 0.55, -12.2), about 1.2 m clear
    // of the body.
    spot.transform().setLocalPosition({-2.0f, 0.1f, 0.3f});
    spot.addComponent<veradell::game::SpawnPoint>();

    SceneObject& zone = world.createObject("EnterZone", &car.root->transform());
    zone.transform().setLocalPosition({0.0f, 0.8f, 0.0f});
    auto& volume = zone.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    // Reaches about 1.5 m past each side of the body and 0.9 m past the bumpers. The exit spot at
    // x = -2.0 lies inside the 2.3 half-width, so a player put there is still within the zone.
    volume.size = {4.6f, 2.4f, 5.6f};
    auto& enterExit = zone.addComponent<EnterExit::EnterExitSingle>();
    enterExit.Auto = *car.root;
    enterExit.CammaraAuto = *car.insideCamera;
    enterExit.CammaraAutoOutside = *car.outsideCamera;
    enterExit.LucesAuto = *car.headlights;
    enterExit.menu = menu;
    // Read once, here: the menu's PanelMenu must already be filled when addTownCar is called.
    enterExit.GUIPrincipalThirdPerson = menu.PanelMenu[veradell::game::MenuGame::kInGame];
    enterExit.CamaraThirdPerson = cameraRig;
    enterExit.Timetoinsure = 0.5f;

    SceneObject& canvas = ui::canvas(world, "CanvasCar", 1);
    SceneObject& controls = ui::area(world, canvas, "UIMobil", {0.0f, 0.0f}, {1280.0f, 720.0f});
    engine::Ref<EnterExit::EnterExitSingle> to(enterExit);
    ui::button(world, controls, "Button Exit", "car_exit", {540.0f, 190.0f}, {170.0f, 56.0f},
               [to] { to->salirMovil(); });
    ui::button(world, controls, "Button Lights", "car_lights", {540.0f, 120.0f}, {170.0f, 56.0f},
               [to] { to->LucesMovil(); });
    ui::button(world, controls, "Button Camera", "car_camera", {540.0f, 50.0f}, {170.0f, 56.0f},
               [to] { to->CamaraMovil(); });
    SceneObject& hint = ui::area(world, controls, "HintBack", {0.0f, 270.0f}, {1000.0f, 40.0f});
    hint.addComponent<engine::Image>().color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    ui::onDark(ui::label(world, hint, "Hint", "car_hint", {0.0f, 0.0f}, {1000.0f, 40.0f}, 22));
    controls.setActive(false);
    enterExit.UIMobil = controls;
}

// The cups share one position and start hidden, so only one should be shown at a time. Their order
// in Trophies is gold, silver, bronze.
SceneObject& trophy(engine::World& world, SceneObject& panel, const char* name, const char* key, Color color) {
    SceneObject& cup = ui::area(world, panel, name, {0.0f, 10.0f}, {150.0f, 150.0f});
    cup.addComponent<engine::Image>().color = color;
    ui::onDark(ui::label(world, cup, "Text", key, {0.0f, -100.0f}, {200.0f, 40.0f}, 22));
    cup.setActive(false);
    return cup;
}

// The clock panel, and the finish panel with the time, the trophies, its
// buttons and a camera over the finish (the car and its cameras are away).
void buildMiniGamePanels(engine::World& world, SceneObject& root, veradell::game::CarMiniGame& game) {
    SceneObject& canvas = ui::canvas(world, "CanvasMiniGame", 2);
    canvas.transform().setParent(&root.transform());
    SceneObject& time = ui::area(world, canvas, "PanelTime", {0.0f, 250.0f}, {360.0f, 110.0f});
    time.addComponent<engine::Image>().color = Color(0.0f, 0.0f, 0.0f, 0.5f);
    ui::onDark(ui::label(world, time, "Label", "car_time", {0.0f, 30.0f}, {340.0f, 36.0f}, 22));
    game.timerText =
        *ui::onDark(ui::text(world, time, "Clock", {0.0f, -15.0f}, {340.0f, 56.0f}, 44)).getComponent<engine::Text>();
    // Laid out in the canvas's coordinates near the bottom edge, then moved under the clock panel
    // so that it appears and disappears with the clock.
    ui::onDark(ui::label(world, canvas, "Hint", "car_trial_hint", {0.0f, -330.0f}, {1100.0f, 40.0f}, 22))
        .transform()
        .setParent(&time.transform());
    game.panelTime = time;

    SceneObject& finish = ui::panel(world, canvas, "PanelFinish", Color(0.0f, 0.0f, 0.0f, 0.55f));
    ui::onDark(ui::label(world, finish, "Title", "car_finish", {0.0f, 250.0f}, {800.0f, 60.0f}, 44));
    game.BestTime = ui::onDark(ui::text(world, finish, "BestTime", {0.0f, 180.0f}, {400.0f, 60.0f}, 40));
    game.Trophies = {trophy(world, finish, "Trophy0", "car_trophy_gold", Color(0.95f, 0.78f, 0.2f)),
                     trophy(world, finish, "Trophy1", "car_trophy_silver", Color(0.78f, 0.8f, 0.84f)),
                     trophy(world, finish, "Trophy2", "car_trophy_bronze", Color(0.72f, 0.45f, 0.25f))};
    engine::Ref<veradell::game::CarMiniGame> to(game);
    ui::button(world, finish, "Button Restart", "car_restart", {-130.0f, -200.0f}, {220.0f, 60.0f},
               [to] { to->RestartMinigameAction(); });
    ui::button(world, finish, "Button Back", "car_back", {130.0f, -200.0f}, {220.0f, 60.0f},
               [to] { to->BacktoMenu(); });
    SceneObject& view = world.createObject("CameraFinish", &finish.transform());
    // Stands at (26, 6, -29), so the finish is 14 m along x and 16 m back along z, a bearing of
    // about 139 degrees. As a child of the finish panel, the camera is active only while the panel
    // is.
    view.transform().setPositionAndRotation({kFinishX - 14.0f, 6.0f, kTrackZ + 16.0f},
                                            Quat::euler(18.0f, 140.0f, 0.0f));
    view.addComponent<engine::Camera>();
    view.addComponent<engine::AudioListener>();
    finish.setActive(false);
    game.panelFinish = finish;
}

// The straight south of the houses: start line, finish gantry, the barrier
// past the finish (a kill collider) and the zone behind the start that sends
// a car back.
void buildCourse(engine::World& world, SceneObject& root, veradell::game::CarMiniGame& game) {
    const Color asphalt{0.32f, 0.32f, 0.35f};
    const Color white{0.95f, 0.95f, 0.95f};
    SceneObject& course = world.createObject("Course", &root.transform());
    course.addComponent<veradell::game::CarLaps>();
    const auto add = [&](SceneObject& object) -> SceneObject& {
        object.transform().setParent(&course.transform());
        return object;
    };
    // The asphalt's top is at 0.02 and the painted stripes fill 0.02 to 0.03, so they lie on it
    // instead of sharing its surface.
    add(block(world, "Track", {-4.0f, 0.01f, kTrackZ}, {120.0f, 0.02f, 10.0f}, asphalt));
    add(block(world, "StartLine", {kStartX + 3.0f, 0.025f, kTrackZ}, {0.5f, 0.01f, 10.0f}, white));
    add(block(world, "FinishStripe", {kFinishX, 0.025f, kTrackZ}, {1.0f, 0.01f, 10.0f}, Color(0.1f, 0.1f, 0.1f)));
    for (float side : {-5.6f, 5.6f})
        add(block(world, side < 0.0f ? "FinishPostSouth" : "FinishPostNorth", {kFinishX, 2.0f, kTrackZ + side},
                  {0.3f, 4.0f, 0.3f}, white));
    add(block(world, "FinishBanner", {kFinishX, 4.2f, kTrackZ}, {0.3f, 0.6f, 11.5f}, Color(0.85f, 0.15f, 0.15f)));

    SceneObject& line = world.createObject("FinishLine", &course.transform());
    line.transform().setPosition({kFinishX, 1.5f, kTrackZ});
    auto& volume = line.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {1.0f, 3.0f, 10.0f};
    game.finishLine = line.addComponent<veradell::game::FinishLine>();

    // Its near face is at x = 53.5, leaving 13.5 m to brake after the line. At 12 m it is wider
    // than the 10 m track, so a car on the asphalt can't slip past its ends.
    SceneObject& barrier =
        add(block(world, "Barrier", {kFinishX + 14.0f, 0.6f, kTrackZ}, {1.0f, 1.2f, 12.0f}, Color(0.9f, 0.5f, 0.1f)));
    barrier.addComponent<veradell::game::ColissionAuto>().script = game;

    SceneObject& back = world.createObject("RestartZone", &course.transform());
    // Covers x from -57 to -55. The rear bumper starts at -49.88, so a car has to back up about 5
    // m before touching it.
    back.transform().setPosition({kStartX - 8.0f, 1.5f, kTrackZ});
    auto& zone = back.addComponent<engine::BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2.0f, 3.0f, 12.0f};
    back.addComponent<veradell::game::RestartMiniGameCar>().script = game;
}

// The time-trial's root (hidden until the pad starts it) and the pad.
void addTimeTrial(engine::World& world, SceneObject& cameraRig) {
    SceneObject& root = world.createObject("MiniGameCarOb");
    auto& game = root.addComponent<veradell::game::CarMiniGame>();
    game.trophyLimits = {8, 10};
    Car car = buildCar(world, "Auto", {kStartX, 0.45f, kTrackZ}, 90.0f, Color(0.15f, 0.35f, 0.8f));
    car.root->transform().setParent(&root.transform());
    // Gives the trial its first view. The root is still active here and is switched off below,
    // which hides this camera too while leaving its own flag set for when the root comes on.
    car.insideCamera->setActive(true);
    game.car = *car.root;
    game.CammaraAuto = *car.insideCamera;
    game.CammaraAutoOutside = *car.outsideCamera;
    buildMiniGamePanels(world, root, game);
    buildCourse(world, root, game);
    root.setActive(false);

    // The pad, flag and start zone stay outside the root on purpose: under it they would be hidden
    // too, and nothing could start the trial. The pad's near edge is 2.5 m from the asphalt.
    block(world, "TimeTrialPad", {kStartX, 0.02f, kTrackZ + 9.0f}, {3.0f, 0.04f, 3.0f}, Color(0.95f, 0.8f, 0.15f));
    block(world, "TimeTrialFlag", {kStartX - 1.8f, 1.2f, kTrackZ + 9.0f}, {0.12f, 2.4f, 0.12f},
          Color(0.9f, 0.9f, 0.9f));
    SceneObject& zone = world.createObject("TimeTrialStart");
    zone.transform().setPosition({kStartX, 1.25f, kTrackZ + 9.0f});
    auto& volume = zone.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {3.0f, 2.5f, 3.0f};
    auto& start = zone.addComponent<veradell::game::TimeTrialStart>();
    start.miniGame = game;
    start.CamaraThirdPerson = cameraRig;
}

} // namespace

void addTownCar(engine::World& world, veradell::game::MenuGame& menu, SceneObject& cameraRig) {
    Car car = buildCar(world, "TownCar", {26.0f, 0.45f, -14.2f}, 90.0f, Color(0.85f, 0.2f, 0.15f));
    addTownCarControls(world, car, menu, cameraRig);
    addTimeTrial(world, cameraRig);
}

} // namespace content
