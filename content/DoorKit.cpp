/*
 * Assembles doors, buildings and seats from painted parts, colliders and game components, and
 * gives players the means to use them. buildBuilding places walls around a doorway and hangs a
 * buildDoor leaf in it; the door's animator graph turns that leaf through a track bound by object
 * name. Chairs and benches share seat(), which puts them on the interactable layer that
 * addInteractionProbe gives each player as a search mask. buildOldSeat takes another route, with
 * its own trigger and a ChairSystem, and does not set that layer.
 */
#include "content/DoorKit.h"

#include "content/PlayerKit.h"
#include "content/UiParts.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/assets/Mesh.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/interaction/ChairCollider.h"
#include "game/interaction/ChairInteraction.h"
#include "game/interaction/ChairStatusDriver.h"
#include "game/interaction/ChairSystem.h"
#include "game/interaction/DoorCollider.h"
#include "game/interaction/DoorSystem.h"
#include "game/interaction/InteractionPrompt.h"
#include "game/interaction/PlayerInteraction.h"

#include <memory>

namespace content {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kWallThickness = 0.3f;
constexpr float kDoorwayWidth = 1.2f;
constexpr float kDoorwayHeight = 2.4f;
constexpr float kSwingSeconds = 0.8f;
constexpr float kDoorFade = 0.15f;

SceneObject& triggerBox(engine::World& world, const char* name, SceneObject& parent, Vec3 centre, Vec3 size) {
    SceneObject& object = world.createObject(name, &parent.transform());
    object.transform().setLocalPosition(centre);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return object;
}

// The leaf turning about its hinge from one angle to another, easing in and out.
std::shared_ptr<const engine::AnimationClip> swing(const char* name, float fromDegrees, float toDegrees) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = kSwingSeconds;
    engine::BoneTrack& leaf = clip->tracks.emplace_back();
    // The track finds its object by this name, so it must match the "Leaf" child made in
    // buildDoor. Only rotation is keyed, which leaves the hinge where it is.
    leaf.bone = "Leaf";
    constexpr int kKeys = 6;
    for (int i = 0; i < kKeys; ++i) {
        const float t = static_cast<float>(i) / (kKeys - 1);
        // Smoothstep: slow at both ends, fastest in the middle. For the 0 to -90 swing, the second
        // key has t = 0.2 and eased = 0.04 * 2.6 = 0.104, so at 0.16 s the leaf stands at about
        // -9.4 degrees.
        const float eased = t * t * (3.0f - 2.0f * t);
        leaf.rotation.times.push_back(t * kSwingSeconds);
        leaf.rotation.values.push_back(Quat::euler(0.0f, fromDegrees + (toDegrees - fromDegrees) * eased, 0.0f));
    }
    return clip;
}

// Closed, swinging open either way and holding there, swinging shut. A
// "Close" that reaches a closed door is dropped there, so it cannot shut
// the door again as soon as it next opens.
std::shared_ptr<const engine::AnimatorGraph> doorGraph() {
    using engine::ConditionMode;
    engine::AnimatorGraphBuilder graph("Door");
    graph.triggerParameter("Open1").triggerParameter("Open2").triggerParameter("Close");
    graph.state("Closed", 1.0f);
    // A yaw of -90 carries the leaf from the door's +x round to its +z, the front; +90 carries it
    // to the back.
    graph.state("Open1", swing("DoorOpen1", 0.0f, -90.0f));
    graph.state("Open2", swing("DoorOpen2", 0.0f, 90.0f));
    graph.state("Close1", swing("DoorClose1", -90.0f, 0.0f));
    graph.state("Close2", swing("DoorClose2", 90.0f, 0.0f));
    // The closing states are listed too, so a door that is still swinging shut can be opened again
    // without first reaching Closed.
    for (const char* shut : {"Closed", "Close1", "Close2"}) {
        graph.transition(shut, "Open1").when("Open1", ConditionMode::If).duration(kDoorFade);
        graph.transition(shut, "Open2").when("Open2", ConditionMode::If).duration(kDoorFade);
    }
    // Each open state has its own closing clip, which starts at the angle where the opening ended.
    // Sharing one clip would send a leaf standing at +90 over to -90 before it shut. There is no
    // direct way from Open1 to Open2: the door has to start closing first.
    graph.transition("Open1", "Close1").when("Close", ConditionMode::If).duration(kDoorFade);
    graph.transition("Open2", "Close2").when("Close", ConditionMode::If).duration(kDoorFade);
    // No trigger is needed here: the state falls back to Closed once the closing clip has played
    // to its end.
    graph.transition("Close1", "Closed").exitTime(1.0f);
    graph.transition("Close2", "Closed").exitTime(1.0f);
    graph.transition("Closed", "Closed").when("Close", ConditionMode::If);
    return graph.build();
}

// A seat with its sit point where the sitter's feet go, the hips then
// resting on the seat, and a stand-up point before it.
SceneObject& seat(engine::World& world, const std::string& name, Vec3 feet, float yaw, Color color, float length,
                  bool withBack) {
    SceneObject& root = world.createObject(name);
    root.transform().setPosition(feet);
    root.transform().setRotation(Quat::euler(0.0f, yaw, 0.0f));
    // Only the root, which carries the reach trigger, is put on this layer here; the parts below
    // it are not.
    root.setLayer(kInteractableLayer);
    auto& reach = root.addComponent<engine::BoxCollider>();
    reach.isTrigger = true;
    // The reach is 0.2 m wider than the seat at each end, so 0.88 m for a chair and 2 m for a
    // bench. With its centre at 0.6 it stands on the floor and ends 1.2 m up.
    reach.size = {length + 0.4f, 1.2f, 1.0f};
    reach.center = {0.0f, 0.6f, 0.0f};

    // The heights fit together: the legs run from 0 to 0.4, the seat board from 0.4 to 0.46, and
    // the Solid box below from 0 to 0.46. Change one and the others must follow.
    paintedPart(world, "Seat", root, {0.0f, 0.43f, 0.0f}, {length, 0.06f, 0.48f}, color);
    const Color legs{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.0f};
    // Legs are set in 0.04 m from the ends, at x = -0.2 and 0.2 for the 0.48 m chair, which keeps
    // the 0.05 m wide legs under the board.
    for (const float x : {-0.5f * length + 0.04f, 0.5f * length - 0.04f})
        for (const float z : {-0.2f, 0.2f}) paintedPart(world, "Leg", root, {x, 0.2f, z}, {0.05f, 0.4f, 0.05f}, legs);
    if (withBack) paintedPart(world, "Back", root, {0.0f, 0.75f, -0.22f}, {length, 0.5f, 0.05f}, color);

    SceneObject& solid = world.createObject("Solid", &root.transform());
    solid.transform().setLocalPosition({0.0f, 0.23f, 0.0f});
    solid.transform().setLocalScale({length, 0.46f, 0.48f});
    auto& mesh = solid.addComponent<engine::MeshCollider>();
    mesh.mesh = engine::Mesh::primitive("box");

    SceneObject& sitPoint = world.createObject("SitPoint", &root.transform());
    sitPoint.transform().setLocalPosition({0.0f, 0.0f, -0.05f});
    // At z = 0.75 this lies clear of the solid seat, whose front face is at 0.24, and beyond the
    // reach trigger, which ends at 0.5. There is a single sit point whatever the length, so a
    // bench has one place too.
    SceneObject& standUpPoint = world.createObject("StandUpPoint", &root.transform());
    standUpPoint.transform().setLocalPosition({0.0f, 0.0f, 0.75f});

    auto& chair = root.addComponent<veradell::game::ChairInteraction>();
    chair.sitPoint = sitPoint.transform();
    chair.standUpPoint = standUpPoint.transform();
    chair.MainMesh = mesh;
    chair.interactionText = "Sit";
    return root;
}

} // namespace

void addInteractionProbe(engine::World& world, const std::vector<SceneObject*>& players) {
    engine::Layers::setLayerName(kInteractableLayer, "Interactable");
    // The probe wants a bit mask, not the layer's number: layer 10 becomes 1u << 10 = 1024. The
    // pointers are used unchecked and must not be null. Each call adds a further probe and prompt
    // canvas, so call it once per set of players.
    for (SceneObject* player : players)
        player->addComponent<veradell::game::PlayerInteraction>().interactableLayer = 1u << kInteractableLayer;

    SceneObject& canvas = ui::canvas(world, "CanvasPrompt");
    auto& prompt = canvas.addComponent<veradell::game::InteractionPrompt>();
    SceneObject& area = ui::area(world, canvas, "PanelPrompt", {0.0f, -300.0f}, {240.0f, 56.0f});
    ui::panel(world, area, "Background", Color{0.0f, 0.0f, 0.0f, 0.55f});
    SceneObject& label = ui::onDark(ui::text(world, area, "Prompt", {0.0f, 0.0f}, {220.0f, 48.0f}, 30));
    prompt.panel = area;
    prompt.label = *label.getComponent<engine::Text>();
    // Only the panel is hidden. The InteractionPrompt sits on the canvas above it, which stays
    // active.
    area.setActive(false);
}

SceneObject& buildDoor(engine::World& world, const std::string& name, Vec3 hinge, float yaw, float width, float height,
                       Color color) {
    SceneObject& door = world.createObject(name);
    door.transform().setPosition(hinge);
    door.transform().setRotation(Quat::euler(0.0f, yaw, 0.0f));

    // A kinematic body moves the leaf's collider with the swing and keeps the
    // shut leaf out of the navigation mesh, so that people path through the
    // doorway and open the door on arrival.
    SceneObject& leaf = world.createObject("Leaf", &door.transform());
    leaf.addComponent<engine::RigidBody>().isKinematic = true;
    // The leaf's origin is the hinge, so the panel is moved out by half its width: a 1.16 m leaf
    // spans x = 0 to 1.16 and turns about its edge instead of its middle.
    SceneObject& panel =
        paintedPart(world, "Panel", leaf, {width * 0.5f, height * 0.5f, 0.0f}, {width, height, 0.06f}, color);
    panel.addComponent<engine::BoxCollider>();
    const Color brass{0.85f, 0.7f, 0.3f, 1.0f};
    paintedPart(world, "Knob", leaf, {width - 0.12f, 1.0f, 0.0f}, {0.07f, 0.07f, 0.16f}, brass, "sphere");

    // Each trigger is 1.2 m deep and centred 0.75 m from the leaf, so the front one covers z =
    // 0.15 to 1.35 and the back one mirrors it. The 0.3 m gap between them keeps the two sides
    // from overlapping.
    const Vec3 reach{width + 0.6f, 2.0f, 1.2f};
    SceneObject& front = triggerBox(world, "DoorFront", door, {width * 0.5f, 1.0f, 0.75f}, reach);
    SceneObject& back = triggerBox(world, "DoorBack", door, {width * 0.5f, 1.0f, -0.75f}, reach);
    for (SceneObject* box : {&front, &back}) {
        box->setTag("Door");
        box->addComponent<veradell::game::DoorCollider>();
    }

    // The controller goes on the door, the parent of the "Leaf" object that the clips name.
    door.addComponent<engine::AnimationController>().graph = doorGraph();
    auto& system = door.addComponent<veradell::game::DoorSystem>();
    system.colliderFront = front;
    system.collierBack = back;
    system.openClip = engine::AudioClip::tone("door_open", 180.0f, 0.35f);
    system.CloseClip = engine::AudioClip::tone("door_close", 110.0f, 0.25f);
    return door;
}

SceneObject& buildBuilding(engine::World& world, const std::string& name, Vec3 centre, Vec3 size, Color color,
                           bool frontTowardsMinusZ) {
    SceneObject& building = world.createObject(name);
    building.transform().setPosition(centre);
    const auto wall = [&](const char* part, Vec3 offset, Vec3 extent) {
        // Each block is placed in world coordinates and parented afterwards, so this relies on
        // setParent keeping the world position. The door below is attached the same way.
        block(world, part, centre + offset, extent, color).transform().setParent(&building.transform());
    };
    const float front = frontTowardsMinusZ ? -1.0f : 1.0f;
    const Vec3 half = size * 0.5f;
    // Half a wall's thickness inside the edge, so the outer face is flush with `size`. For a depth
    // of 8 with the front towards -z this is -3.85, and the back wall takes the opposite sign.
    const float wallZ = front * (half.z - kWallThickness * 0.5f);
    const float floorY = -half.y;
    wall("WallBack", {0.0f, 0.0f, -wallZ}, {size.x, size.y, kWallThickness});
    wall("WallLeft", {-half.x + kWallThickness * 0.5f, 0.0f, 0.0f}, {kWallThickness, size.y, size.z});
    wall("WallRight", {half.x - kWallThickness * 0.5f, 0.0f, 0.0f}, {kWallThickness, size.y, size.z});
    // Width of the wall on each side of the doorway. A building 8 m wide gives 3.4, centred at 2.3
    // either way, so each piece runs from 0.6 at the doorway to 4 at the corner.
    const float side = (size.x - kDoorwayWidth) * 0.5f;
    wall("WallFrontLeft", {-(kDoorwayWidth + side) * 0.5f, 0.0f, wallZ}, {side, size.y, kWallThickness});
    wall("WallFrontRight", {(kDoorwayWidth + side) * 0.5f, 0.0f, wallZ}, {side, size.y, kWallThickness});
    const float lintel = size.y - kDoorwayHeight;
    wall("Lintel", {0.0f, floorY + kDoorwayHeight + lintel * 0.5f, wallZ}, {kDoorwayWidth, lintel, kWallThickness});

    // The leaf reaches across the doorway from its hinge, its front inside.
    const float hingeX = front * kDoorwayWidth * 0.5f;
    // The hinge side and the yaw change together. Facing -z, the hinge is at x = -0.6 with yaw 0;
    // facing +z, it is at 0.6 with yaw 180. Either way the leaf spans the doorway and its front
    // looks into the building. The leaf is 0.04 narrower and 0.02 lower than the opening.
    const Vec3 hinge = centre + Vec3(hingeX, floorY, wallZ);
    const Color wood{0.45f, 0.28f, 0.16f, 1.0f};
    buildDoor(world, name + "Door", hinge, frontTowardsMinusZ ? 0.0f : 180.0f, kDoorwayWidth - 0.04f,
              kDoorwayHeight - 0.02f, wood)
        .transform()
        .setParent(&building.transform());
    return building;
}

SceneObject& buildChair(engine::World& world, const std::string& name, Vec3 feet, float yaw, Color color) {
    return seat(world, name, feet, yaw, color, 0.48f, true);
}

SceneObject& buildBench(engine::World& world, const std::string& name, Vec3 feet, float yaw, Color color) {
    return seat(world, name, feet, yaw, color, 1.6f, false);
}

SceneObject& buildOldSeat(engine::World& world, const std::string& name, Vec3 feet, float yaw, Color color) {
    SceneObject& root = world.createObject(name);
    root.transform().setPosition(feet);
    root.transform().setRotation(Quat::euler(0.0f, yaw, 0.0f));
    // The cylinder is 2 units high before scaling, so 0.22 makes the stool 0.44 m tall, and a
    // centre at 0.22 stands it on the floor.
    SceneObject& stool =
        paintedPart(world, "Stool", root, {0.0f, 0.22f, 0.0f}, {0.55f, 0.22f, 0.55f}, color, "cylinder");
    stool.addComponent<engine::BoxCollider>().size = {1.0f, 2.0f, 1.0f}; // the cylinder's own size

    // Moved forward by 0.3, the trigger reaches 1.2 m in front of the seat but only 0.6 m behind
    // it.
    SceneObject& colliders = triggerBox(world, "Colliders", root, {0.0f, 1.0f, 0.3f}, {1.6f, 2.0f, 1.8f});
    colliders.addComponent<veradell::game::ChairCollider>();
    SceneObject& placeSit = world.createObject("PlacesSIT", &root.transform());
    placeSit.transform().setLocalPosition({0.0f, 0.0f, -0.05f});

    auto& system = root.addComponent<veradell::game::ChairSystem>();
    system.colliders = colliders;
    system.placesSIT = placeSit;
    root.addComponent<veradell::game::ChairStatusDriver>();
    return root;
}

} // namespace content
