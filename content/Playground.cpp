#include "content/Playground.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/Character.h"
#include "game/character/CharacterAnimator.h"
#include "game/character/IdleStateBehaviour.h"
#include "game/character/camera/CameraTest.h"
#include "game/character/camera/PlayerCamera.h"
#include "game/character/camera/SpringArm.h"
#include "game/input/CharacterControllerUser.h"
#include "game/input/InputController.h"
#include "game/interaction/PlayerUserActions.h"

namespace content {
namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// The player's own layer, which the camera arm looks through.
constexpr int kPlayerLayer = 8;

engine::MeshRenderer& paint(SceneObject& object, const char* shape, Color color) {
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::primitive(shape);
    auto material = std::make_shared<engine::Material>();
    material->setColor(color);
    renderer.setSharedMaterial(material);
    return renderer;
}

// A solid box: a unit cube scaled to `size`, centred on `centre`.
SceneObject& block(engine::World& world, const char* name, Vec3 centre, Vec3 size, Color color,
                   Quat rotation = Quat::identity()) {
    SceneObject& object = world.createObject(name);
    object.transform().setPosition(centre);
    object.transform().setRotation(rotation);
    object.transform().setLocalScale(size);
    object.addComponent<engine::BoxCollider>();
    paint(object, "box", color);
    return object;
}

// Triggers "Jump" fires every frame the player is off the ground, so the
// airborne states take it themselves; otherwise a stale one would send a
// landed player straight back into the air.
std::shared_ptr<const engine::AnimatorGraph> playerGraph() {
    using engine::ConditionMode;
    engine::AnimatorGraphBuilder graph("Player");
    graph.floatParameter("HorizontalSpeed");
    graph.floatParameter("VerticalSpeed");
    graph.boolParameter("IsGrounded", true);
    graph.boolParameter("Swim");
    graph.triggerParameter("Jump");
    graph.triggerParameter("IdleThinking");
    graph.triggerParameter("IdleRejected");

    graph.state("Grounded", 3.0f).loop().behaviour<veradell::game::IdleStateBehaviour>();
    graph.state("IdleThinking", 2.5f);
    graph.state("IdleRejected", 2.0f);
    graph.state("Locomotion", 1.0f).loop();
    graph.state("InAir", 1.0f).loop();
    graph.state("Swim", 1.5f).loop();

    graph.transition("Grounded", "Locomotion").when("HorizontalSpeed", ConditionMode::Greater, 0.1f);
    graph.transition("Locomotion", "Grounded").when("HorizontalSpeed", ConditionMode::Less, 0.1f);
    for (const char* idle : {"IdleThinking", "IdleRejected"}) {
        graph.transition("Grounded", idle).when(idle, ConditionMode::If);
        graph.transition(idle, "Locomotion").when("HorizontalSpeed", ConditionMode::Greater, 0.1f);
        graph.transition(idle, "Grounded").exitTime(1.0f);
    }
    for (const char* land : {"Grounded", "Locomotion", "IdleThinking", "IdleRejected"}) {
        graph.transition(land, "Swim").when("Swim", ConditionMode::If);
        graph.transition(land, "InAir").when("Jump", ConditionMode::If);
    }
    graph.transition("InAir", "Swim").when("Swim", ConditionMode::If);
    graph.transition("InAir", "Grounded").when("IsGrounded", ConditionMode::If);
    graph.transition("InAir", "InAir").when("Jump", ConditionMode::If);
    graph.transition("Swim", "Grounded").when("Swim", ConditionMode::IfNot);
    graph.transition("Swim", "Swim").when("Jump", ConditionMode::If);
    return graph.build();
}

// Seen from the start, facing +z: the wall ahead, the pit to the left (A),
// the water to the right (D), the stairs behind (S), the ramp ahead right.
void buildLevel(engine::World& world) {
    const Color grass{0.35f, 0.6f, 0.3f, 1.0f};
    const Color stone{0.6f, 0.6f, 0.62f, 1.0f};
    const Color wood{0.55f, 0.4f, 0.25f, 1.0f};

    SceneObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sun.addComponent<engine::Light>().type = engine::LightType::Directional;

    block(world, "Ground", {12.0f, -0.5f, 5.0f}, {36.0f, 1.0f, 50.0f}, grass);
    // West of the ground a pit drops 40 m, deep enough for a fall to reach its
    // top speed. The ledge is the cliff on this side, the far ground the other.
    block(world, "Ledge", {-6.5f, -20.5f, 5.0f}, {1.0f, 41.0f, 50.0f}, stone);
    block(world, "PitFloor", {-12.0f, -40.5f, 5.0f}, {10.0f, 1.0f, 50.0f}, stone);
    block(world, "FarGround", {-23.0f, -20.5f, 5.0f}, {12.0f, 41.0f, 50.0f}, grass);

    block(world, "Wall", {0.0f, 1.5f, 12.5f}, {12.0f, 3.0f, 1.0f}, stone);
    block(world, "WallEast", {30.5f, 1.5f, 5.0f}, {1.0f, 3.0f, 50.0f}, stone);
    block(world, "WallSouth", {12.0f, 1.5f, -19.5f}, {38.0f, 3.0f, 1.0f}, stone);
    block(world, "WallNorth", {12.0f, 1.5f, 29.5f}, {38.0f, 3.0f, 1.0f}, stone);

    // Stairs behind the start, 0.25 m steps up to a 1.5 m landing.
    for (int i = 0; i < 6; ++i) {
        const float top = 0.25f * static_cast<float>(i + 1);
        const std::string name = "Stair" + std::to_string(i + 1);
        block(world, name.c_str(), {0.0f, top * 0.5f, -6.5f - static_cast<float>(i)}, {4.0f, top, 1.0f}, wood);
    }
    block(world, "Landing", {0.0f, 0.75f, -14.0f}, {4.0f, 1.5f, 4.0f}, wood);

    // A 15 degree ramp up to a 2 m platform, ahead and to the right.
    const float rampLength = 2.0f / std::sin(15.0f * engine::math::kDeg2Rad);
    block(world, "Ramp", {16.0f, 1.0f - 0.05f, 10.0f}, {3.0f, 0.1f, rampLength}, wood, Quat::euler(-15.0f, 0.0f, 0.0f));
    block(world, "Platform", {16.0f, 1.0f, 10.0f + rampLength * 0.5f * std::cos(15.0f * engine::math::kDeg2Rad) + 2.0f},
          {3.0f, 2.0f, 4.0f}, wood);

    SceneObject& water = world.createObject("Water");
    water.setTag("Water");
    water.setLayer(engine::Layers::kWater);
    water.transform().setPosition({9.0f, 1.0f, 0.0f});
    water.transform().setLocalScale({8.0f, 2.0f, 8.0f});
    water.addComponent<engine::BoxCollider>().isTrigger = true;
    paint(water, "box", Color{0.2f, 0.4f, 0.9f, 0.5f});

    block(world, "Crate", {-3.0f, 0.5f, 6.0f}, {1.0f, 1.0f, 1.0f}, wood);
    block(world, "Barrel", {4.0f, 0.6f, 9.0f}, {0.8f, 1.2f, 0.8f}, wood);
    block(world, "Rock", {20.0f, 0.4f, -6.0f}, {2.0f, 0.8f, 1.5f}, stone);
}

SceneObject& buildPlayer(engine::World& world) {
    SceneObject& player = world.createObject("Player");
    player.setTag("Player");
    player.setLayer(kPlayerLayer);

    auto& capsule = player.addComponent<engine::CharacterCapsule>();
    capsule.radius = 0.3f;
    capsule.height = 2.0f;
    capsule.center = {0.0f, 1.0f, 0.0f};
    // Resting on its skin, as the capsule keeps itself.
    player.transform().setPosition({0.0f, capsule.skinWidth, 0.0f});

    auto& motor = player.addComponent<veradell::game::Character>();
    motor.isPlayer = true;
    player.addComponent<veradell::game::PlayerUserActions>();

    SceneObject& body = world.createObject("Body", &player.transform());
    body.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    body.transform().setLocalScale({0.6f, 1.0f, 0.6f});
    paint(body, "capsule", Color{0.9f, 0.5f, 0.3f, 1.0f});

    auto& animation = player.addComponent<engine::AnimationController>();
    animation.graph = playerGraph();
    player.addComponent<veradell::game::CharacterAnimator>().animator = animation;
    player.addComponent<veradell::game::CharacterControllerUser>();
    return player;
}

// Root (follows the player) / Pivot (tilts, at head height) / SpringArm /
// CollisionSocket / Main Camera.
void buildCameraRig(engine::World& world, SceneObject& player) {
    SceneObject& rig = world.createObject("CameraRig");
    SceneObject& pivot = world.createObject("Pivot", &rig.transform());
    pivot.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    SceneObject& arm = world.createObject("SpringArm", &pivot.transform());
    SceneObject& socket = world.createObject("CollisionSocket", &arm.transform());
    SceneObject& lens = world.createObject("Main Camera", &socket.transform());
    lens.setTag("MainCamera");
    auto& camera = lens.addComponent<engine::Camera>();

    auto& follow = rig.addComponent<veradell::game::PlayerCamera>();
    follow.PositionSmoothDamp = 0.1f;
    follow.Rig = rig.transform();
    follow.Pivot = pivot.transform();
    follow.Camera = camera;

    auto& view = rig.addComponent<Tovrel::Camera::CameraTest>();
    view._playerCamera = follow;
    view.Player = player;

    auto& spring = arm.addComponent<veradell::game::SpringArm>();
    spring.TargetLength = 3.0f;
    spring.SpeedDamp = 0.1f;
    spring.CollisionSocket = socket.transform();
    spring.CollisionMask = 1u << engine::Layers::kDefault;
    spring.Camera = camera;
}

void buildPlayground(engine::World& world) {
    world.createObject("InputController").addComponent<veradell::game::InputController>();
    buildLevel(world);
    SceneObject& player = buildPlayer(world);
    buildCameraRig(world, player);
}

} // namespace

void definePlayground(engine::World& world) { world.scenes().define(kPlaygroundScene, buildPlayground); }

} // namespace content
