/*
 * Builds the player, the camera rig and the painted shapes that scenes are put together from.
 * buildPlayer lays down capsule, motor, actions and model, then equipPlayer adds the animation
 * graph and the parts that use it; that order counts, because the hand is searched for in the
 * model and the actions component must already exist. The graph is driven by named parameters and
 * takes most of its states from shared clips, with timed states where a clip is missing. The
 * camera rig is made from a path string, and its parts are found by walking up from the camera.
 */
#include "content/PlayerKit.h"

#include "content/ItemKit.h"
#include "content/People.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/Character.h"
#include "game/character/CharacterAnimator.h"
#include "game/character/FallGuard.h"
#include "game/character/IdleStateBehaviour.h"
#include "game/character/camera/CameraTest.h"
#include "game/character/camera/PlayerCamera.h"
#include "game/character/camera/SpringArm.h"
#include "game/core/GlobalsKeys.h"
#include "game/input/CharacterControllerUser.h"
#include "game/interaction/CarryPose.h"
#include "game/interaction/PlayerUserActions.h"

#include <string>
#include <string_view>
#include <utility>

namespace content {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Seconds one pose fades into the next between ground states and on landing.
constexpr float kFade = 0.2f;

// Lying on the back, as a get-up from the back begins; a second of stillness without the clip.
std::shared_ptr<const engine::AnimationClip> lyingStill() {
    auto lying = std::make_shared<engine::AnimationClip>();
    lying->name = "Sleep";
    lying->length = 1.0f;
    if (std::shared_ptr<const engine::AnimationClip> getUp = humanoidClip("GetUpFromBack"))
        for (const engine::BoneTrack& track : getUp->tracks) {
            // A single key at time 0, taken from the clip's first key, holds the bone still.
            // Channels without keys are left empty, as there is no first value to read.
            engine::BoneTrack& first = lying->tracks.emplace_back();
            first.bone = track.bone;
            if (!track.position.empty())
                first.position = {track.position.interpolation, {0.0f}, {track.position.values[0]}};
            if (!track.rotation.empty())
                first.rotation = {track.rotation.interpolation, {0.0f}, {track.rotation.values[0]}};
            if (!track.scale.empty()) first.scale = {track.scale.interpolation, {0.0f}, {track.scale.values[0]}};
        }
    return lying;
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
    // One-off poses from standing: the idles, and the greetings of a conversation.
    constexpr const char* kGestures[] = {"IdleThinking", "IdleRejected", "Hi", "Kiss"};
    for (const char* gesture : kGestures) graph.triggerParameter(gesture);
    for (const char* carry : {"GrabSingleItem", "Umbrella", "Lamp", "GrabItemfront"}) graph.boolParameter(carry);
    graph.triggerParameter("Punch");
    graph.triggerParameter("Sitdown");
    graph.triggerParameter("Getup");
    graph.triggerParameter("Sleep");

    clipState(graph, "Grounded", "Idle", 3.0f).loop().behaviour<veradell::game::IdleStateBehaviour>();
    clipState(graph, "IdleThinking", "IdleThinking", 2.5f);
    clipState(graph, "IdleRejected", "IdleRejected", 2.0f);
    clipState(graph, "Hi", "Hi", 2.0f);
    clipState(graph, "Kiss", "Kiss", 2.0f);
    clipState(graph, "Locomotion", "Jog", 1.0f).loop();
    clipState(graph, "InAir", "InAir", 1.0f).loop();
    clipState(graph, "Swim", "Swim", 1.5f).loop();
    clipState(graph, "Sitdown", "Sitdown", 1.0f);
    clipState(graph, "Seated", "Seated", 3.0f).loop();
    clipState(graph, "Getup", "Getup", 1.0f);
    // Sleep holds the first keys of the same clip that WakeUp plays, so getting up starts from the
    // pose already shown.
    graph.state("Sleep", lyingStill()).loop();
    clipState(graph, "WakeUp", "GetUpFromBack", 2.4f);

    // Both directions use the same 0.1 limit with strict comparisons, so a speed of exactly 0.1
    // keeps the current state.
    graph.transition("Grounded", "Locomotion").when("HorizontalSpeed", ConditionMode::Greater, 0.1f).duration(kFade);
    graph.transition("Locomotion", "Grounded").when("HorizontalSpeed", ConditionMode::Less, 0.1f).duration(kFade);
    for (const char* idle : kGestures) {
        graph.transition("Grounded", idle).when(idle, ConditionMode::If);
        // Moving cuts a gesture short; otherwise it plays to its end and falls back to standing.
        graph.transition(idle, "Locomotion").when("HorizontalSpeed", ConditionMode::Greater, 0.1f).duration(kFade);
        graph.transition(idle, "Grounded").exitTime(1.0f).duration(kFade);
    }
    // Standing, moving and the gestures can drop into water or air. Sitting, sleeping and the
    // moods are left out, so Jump or Swim does not break them off.
    for (const char* land : {"Grounded", "Locomotion", "IdleThinking", "IdleRejected", "Hi", "Kiss"}) {
        graph.transition(land, "Swim").when("Swim", ConditionMode::If);
        graph.transition(land, "InAir").when("Jump", ConditionMode::If);
    }
    graph.transition("InAir", "Swim").when("Swim", ConditionMode::If);
    // Landing goes by way of Grounded even at a run; the speed test there then leads on to
    // Locomotion.
    graph.transition("InAir", "Grounded").when("IsGrounded", ConditionMode::If).duration(kFade);
    graph.transition("InAir", "InAir").when("Jump", ConditionMode::If);
    graph.transition("Swim", "Grounded").when("Swim", ConditionMode::IfNot);
    graph.transition("Swim", "Swim").when("Jump", ConditionMode::If);
    graph.anyStateTransition("Sitdown").when("Sitdown", ConditionMode::If).duration(kFade);
    graph.transition("Sitdown", "Seated").exitTime(1.0f);
    // Getting up may interrupt the sitting down as well as end the seat, so an early Getup need
    // not wait for Seated.
    graph.transition("Sitdown", "Getup").when("Getup", ConditionMode::If).duration(kFade);
    graph.transition("Seated", "Getup").when("Getup", ConditionMode::If).duration(kFade);
    graph.transition("Getup", "Grounded").exitTime(1.0f).duration(kFade);
    // A challenge's end: cheering or sulking until the result is closed.
    for (const auto& [mood, seconds] : {std::pair{"Happy", 1.2f}, std::pair{"Sad", 4.0f}}) {
        // The two moods are entered from Grounded alone. Being a bool and not a trigger, a mood
        // set in the air still holds when the player stands again.
        graph.boolParameter(mood);
        clipState(graph, mood, mood, seconds).loop();
        graph.transition("Grounded", mood).when(mood, ConditionMode::If).duration(kFade);
        graph.transition(mood, "Grounded").when(mood, ConditionMode::IfNot).duration(kFade);
    }
    graph.anyStateTransition("Sleep").when("Sleep", ConditionMode::If).duration(kFade);
    // The same Getup trigger serves chair and bed; the current state decides which clip follows.
    graph.transition("Sleep", "WakeUp").when("Getup", ConditionMode::If);
    graph.transition("WakeUp", "Grounded").exitTime(1.0f).duration(kFade);
    return graph.build();
}

// A humanoid clip that plays on and on; null without the clip.
std::shared_ptr<const engine::AnimationClip> looping(std::string_view name) {
    std::shared_ptr<const engine::AnimationClip> clip = humanoidClip(name);
    if (!clip) return nullptr;
    // The loaded clip is const and shared with its other users, so the loop flag goes on a private
    // copy.
    auto copy = std::make_shared<engine::AnimationClip>(*clip);
    copy->loop = true;
    return copy;
}

// The grip the player's actions put items in: in the palm of the right hand,
// or beside the plain body that stands in without the model.
SceneObject& handPoint(engine::World& world, SceneObject& player) {
    // Searched by name under the player, so the model has to be built first. Without the bone the
    // grip hangs from the player itself, 0.9 m up and a little to the side and front.
    engine::Transform* bone = findBelow(player.transform(), "RightHand");
    SceneObject& grip = world.createObject("RightHandPoint", bone ? bone : &player.transform());
    // An item sits twice this far from the wrist (it takes the point's own offset under the point).
    grip.transform().setLocalPosition(bone ? Vec3(0.0f, -0.04f, 0.0f) : Vec3(-0.35f, 0.9f, 0.25f));
    return grip;
}

void equipActions(engine::World& world, SceneObject& player, engine::AnimationController& animation) {
    // The component must already be on the player; buildPlayer adds it before equipPlayer gets
    // here.
    auto& actions = *player.getComponent<veradell::game::PlayerUserActions>();
    actions.animator = animation;
    actions.hand = handPoint(world, player);
    actions.audiopickup = pickupSound();
    actions.audiolantern = lanternSound();

    auto& pose = player.addComponent<veradell::game::CarryPose>();
    pose.animator = animation;
    // The four carry clips are looping copies, while the punch is the plain shared clip. A clip
    // that is missing leaves its field null.
    pose.grab = looping("GrabSingleItem");
    pose.umbrella = looping("Umbrella");
    pose.lamp = looping("Lamp");
    pose.front = looping("GrabItemfront");
    pose.punch = humanoidClip("Punch");
}

} // namespace

// Makes a fresh material per call, so recolouring one object's material leaves the others alone.
engine::MeshRenderer& paint(SceneObject& object, const char* shape, Color color) {
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::primitive(shape);
    auto material = std::make_shared<engine::Material>();
    material->setColor(color);
    renderer.setSharedMaterial(material);
    return renderer;
}

SceneObject& paintedPart(engine::World& world, const char* name, SceneObject& parent, Vec3 centre, Vec3 size,
                         Color color, const char* shape) {
    SceneObject& object = world.createObject(name, &parent.transform());
    object.transform().setLocalPosition(centre);
    // The size goes in as scale, so it also stretches whatever is later hung below this part.
    object.transform().setLocalScale(size);
    paint(object, shape, color);
    return object;
}

SceneObject& block(engine::World& world, const char* name, Vec3 centre, Vec3 size, Color color, Quat rotation) {
    SceneObject& object = world.createObject(name);
    object.transform().setPosition(centre);
    object.transform().setRotation(rotation);
    object.transform().setLocalScale(size);
    // Given no size of its own: the object's scale stretches it to the same extents as the drawn
    // cube.
    object.addComponent<engine::BoxCollider>();
    paint(object, "box", color);
    return object;
}

SceneObject& sunlight(engine::World& world, const char* name, Vec3 euler) {
    SceneObject& sun = world.createObject(name);
    sun.transform().setEulerAngles(euler);
    auto& light = sun.addComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.shadows = engine::LightShadows::Soft;
    return sun;
}

SceneObject& buildPlayer(engine::World& world, Vec3 feet) {
    SceneObject& player = world.createObject("Player");
    player.setTag("Player");
    player.setLayer(kPlayerLayer);

    auto& capsule = player.addComponent<engine::CharacterCapsule>();
    capsule.radius = 0.3f;
    // With the centre one metre up, half of the 2 m height reaches down to the object's origin,
    // which therefore marks the feet.
    capsule.height = 2.0f;
    capsule.center = {0.0f, 1.0f, 0.0f};
    // Resting on its skin, as the capsule keeps itself.
    player.transform().setPosition(feet + Vec3(0.0f, capsule.skinWidth, 0.0f));

    auto& motor = player.addComponent<veradell::game::Character>();
    motor.isPlayer = true;
    player.addComponent<veradell::game::PlayerUserActions>();

    if (SceneObject* girl = buildModel("models/girl.glb", player.transform())) {
        wear(player, *girl, "models/hair_ponytail.glb");
    } else {
        SceneObject& body = world.createObject("Body", &player.transform());
        // Centred at the same height as the collision capsule.
        body.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
        body.transform().setLocalScale({0.6f, 1.0f, 0.6f});
        paint(body, "capsule", Color{0.9f, 0.5f, 0.3f, 1.0f});
    }

    equipPlayer(world, player);
    return player;
}

// The animation controller is made first because the animator driver, the actions and the carry
// pose are all handed it.
engine::AnimationController& equipPlayer(engine::World& world, SceneObject& player) {
    auto& animation = player.addComponent<engine::AnimationController>();
    animation.graph = playerGraph();
    player.addComponent<veradell::game::CharacterAnimator>().animator = animation;
    equipActions(world, player, animation);
    player.addComponent<veradell::game::CharacterControllerUser>();
    player.addComponent<veradell::game::FallGuard>();
    return animation;
}

std::vector<SceneObject*> playerBodies(SceneObject& root) {
    std::vector<SceneObject*> bodies;
    // The object itself goes in ahead of its children, and the search goes on below a tagged one,
    // so nested players are listed too.
    if (root.compareTag("Player")) bodies.push_back(&root);
    for (std::size_t i = 0; i < root.transform().childCount(); ++i) {
        const std::vector<SceneObject*> below = playerBodies(root.transform().child(i)->object());
        bodies.insert(bodies.end(), below.begin(), below.end());
    }
    return bodies;
}

// The rig follows the player; its pivot tilts at head height; the spring arm
// holds the collision socket, which carries the camera.
SceneObject& buildCameraRig(engine::World& world, SceneObject* player) {
    SceneObject& rig = world.createObject("CameraRig");
    engine::Transform* parent = &rig.transform();
    std::string_view path = veradell::game::GlobalsKeys::CameraPath;
    // Takes the path apart at its slashes and hangs each piece below the one before: "A/B" would
    // make A under the rig, then B under A. The last piece has no slash, so it empties the path
    // and ends the loop.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        parent = &world.createObject(std::string(path.substr(0, slash)), parent).transform();
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    SceneObject& lens = parent->object();
    // Read from the end of the path upward, so the path must name at least four objects, ending in
    // pivot, arm, socket and camera. With a shorter one the pivot would not be an object of its
    // own below the rig.
    engine::Transform& socket = *lens.transform().parent();
    engine::Transform& arm = *socket.parent();
    engine::Transform& pivot = *arm.parent();
    pivot.setLocalPosition({0.0f, 1.6f, 0.0f});
    lens.setTag("MainCamera");
    auto& camera = lens.addComponent<engine::Camera>();
    camera.farClip = 400.0f;
    // The listener rides on the camera, so sounds are heard from the view's position and not the
    // player's.
    lens.addComponent<engine::AudioListener>();

    auto& follow = rig.addComponent<veradell::game::PlayerCamera>();
    follow.PositionSmoothDamp = 0.1f;
    follow.Rig = rig.transform();
    follow.Pivot = pivot;
    follow.Camera = camera;

    auto& view = rig.addComponent<Tovrel::Camera::CameraTest>();
    view._playerCamera = follow;
    if (player) view.Player = *player;

    auto& spring = arm.object().addComponent<veradell::game::SpringArm>();
    spring.TargetLength = 3.0f;
    spring.SpeedDamp = 0.1f;
    spring.CollisionSocket = socket;
    // One bit, for the default layer. The player is on kPlayerLayer, so the arm does not shorten
    // against the body it follows.
    spring.CollisionMask = 1u << engine::Layers::kDefault;
    spring.Camera = camera;
    return rig;
}

} // namespace content
