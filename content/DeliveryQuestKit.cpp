/*
 * Builds the objects a box delivery quest needs and connects them to a PlacesEvent component on
 * the stage. addDeliveryQuest adds that component first, because the box template stores a
 * reference to it, then puts the spawn point, delivery spots and final target under the stage.
 * Route points are set as world positions, so the stage's own place does not shift them.
 * addMissionWaypoint works separately on the hub's camera and icon, which must be assigned before
 * the call.
 */
#include "content/DeliveryQuestKit.h"

#include "content/PlayerKit.h"
#include "content/UiParts.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/core/GlobalsKeys.h"
#include "game/events/EventSeason.h"
#include "game/events/Itemtake.h"
#include "game/events/MissionWaypoint.h"
#include "game/events/PlacesEvent.h"

#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

// Serves as both the collider's size and the look's scale, so the visible box and the solid one
// change together.
constexpr Vec3 kBoxSize{0.5f, 0.4f, 0.4f};

SceneObject& boxTemplate(engine::World& world, veradell::game::PlacesEvent& quest) {
    SceneObject& box = world.createTemplate("DeliveryBox");
    box.addComponent<engine::BoxCollider>().size = kBoxSize;
    box.addComponent<engine::RigidBody>().mass = 3.0f;
    // The scale goes on this child and not on the box itself, so the root's collider and the Rest
    // capsule are not stretched by it.
    SceneObject& look = world.createObject("Look", &box.transform());
    look.transform().setLocalScale(kBoxSize);
    paint(look, "box", Color(0.78f, 0.5f, 0.25f));
    SceneObject& rest = world.createObject("Rest", &box.transform());
    auto& capsule = rest.addComponent<engine::CapsuleCollider>();
    capsule.radius = 0.18f;
    capsule.height = 0.5f;
    capsule.center = {0.0f, 0.0f, 0.0f};
    box.addComponent<veradell::game::Itemtake>().PlacesEvent = quest;
    return box;
}

// A ring on the ground and a trigger that takes the box, off until its turn.
SceneObject& deliverySpot(engine::World& world, SceneObject& parent, int number, Vec3 at) {
    SceneObject& spot = world.createObject("Place" + std::to_string(number), &parent.transform());
    spot.setTag("DeliveryItem");
    spot.transform().setPosition(at);
    auto& trigger = spot.addComponent<engine::CapsuleCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.9f;
    trigger.height = 2.4f;
    trigger.center = {0.0f, 0.9f, 0.0f};
    trigger.setEnabled(false);
    SceneObject& ring = world.createObject("Ring", &spot.transform());
    // Takes back the spot's height above the ground: with a spot at y = 0.3, as in
    // september15Route, the ring's centre lies at 0.02. A route with another y lifts or sinks the
    // ring.
    ring.transform().setLocalPosition({0.0f, -0.28f, 0.0f});
    ring.transform().setLocalScale({1.2f, 0.02f, 1.2f});
    paint(ring, "cylinder", Color(1.0f, 0.85f, 0.2f));
    return spot;
}

} // namespace

DeliveryRoute september15Route() {
    return {
        {6.0f, 0.3f, -6.0f}, {{-8.0f, 0.3f, -18.5f}, {8.0f, 0.3f, -18.5f}, {24.0f, 0.3f, -18.5f}}, {0.0f, 0.0f, 10.0f}};
}

veradell::game::PlacesEvent& addDeliveryQuest(engine::World& world, SceneObject& stage,
                                              veradell::game::EventSeason* season, const DeliveryRoute& route) {
    auto& quest = stage.addComponent<veradell::game::PlacesEvent>();
    quest.item = boxTemplate(world, quest);
    SceneObject& spawn = world.createObject("InitPlaces", &stage.transform());
    spawn.transform().setPosition(route.spawn);
    quest.initplaces = spawn.transform();
    SceneObject& places = world.createObject("DeliverPlaces", &stage.transform());
    // Spots keep the route's order and are named from 1, so places[0] becomes Place1 and
    // deliver_places[0]. Three places make count_items 3, an empty route 0.
    for (std::size_t i = 0; i < route.places.size(); ++i)
        quest.deliver_places.emplace_back(
            deliverySpot(world, places, static_cast<int>(i) + 1, route.places[i]).transform());
    quest.count_items = static_cast<int>(route.places.size());
    SceneObject& target = world.createObject("FinalTarget", &stage.transform());
    target.transform().setPosition(route.finalTarget);
    quest.finalTarget = target.transform();
    if (season) quest.Event = *season;
    return quest;
}

void addMissionWaypoint(engine::World& world, veradell::game::GameState& hub) {
    // Without a game camera, a child at CameraPath or a Waypointer, the function returns without
    // adding a marker, and the caller is not told.
    engine::Transform* lens =
        hub.MainCameraGame ? hub.MainCameraGame->transform().find(veradell::game::GlobalsKeys::CameraPath) : nullptr;
    if (!lens || !hub.Waypointer) return;
    auto& marker = lens->object().addComponent<veradell::game::MissionWaypoint>();
    marker.img = hub.Waypointer->getComponent<engine::Image>();
    marker.offset = {0.0f, 1.2f, 0.0f};
    SceneObject& meter = ui::onDark(ui::text(world, *hub.Waypointer, "Meter", {0.0f, -44.0f}, {140.0f, 36.0f}, 26));
    marker.meter = meter.getComponent<engine::Text>();
    marker.setEnabled(false);
}

} // namespace content
