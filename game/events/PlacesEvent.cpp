/*
 * Lays out the boxes of a delivery quest and leads the player through them. onStart creates the
 * row and opens the first box and spot. From then on Itemtake drives the quest: pickup calls
 * SetNextPlaces, delivery calls SetNextBox. pos indexes both the current box and its spot, and
 * passing the last box leads to SetFinalTarget.
 */
#include "game/events/PlacesEvent.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/core/GameState.h"
#include "game/events/EventSeason.h"
#include "game/events/Itemtake.h"
#include "game/events/MissionWaypoint.h"

namespace veradell::game {
namespace {

Itemtake* takeOf(const engine::Ref<engine::SceneObject>& box) { return box ? box->getComponent<Itemtake>() : nullptr; }

} // namespace

void PlacesEvent::onStart() {
    GameState* hub = GameState::Instance().get();
    engine::Transform* camera = hub && hub->MainCameraGame ? &hub->MainCameraGame->transform() : nullptr;
    // Follows the first child four levels down to the object with the marker; a null along the way
    // ends the walk and leaves missionWaypoint unchanged.
    for (int level = 0; camera && level < 4; ++level) camera = camera->child(0);
    if (camera) missionWaypoint = camera->object().getComponent<MissionWaypoint>();

    items.clear();
    if (item && initplaces) {
        const engine::Vec3 spawn = initplaces->position();
        float x = spawn.x;
        for (int i = 0; i < count_items; ++i) {
            engine::SceneObject& box = world().instantiate(*item, {x, spawn.y, spawn.z}, item->transform().rotation());
            if (auto* take = box.getComponent<Itemtake>()) {
                // The id doubles as the index into deliver_places, and is set along with the quest
                // before the box is activated.
                take->id_item = i;
                take->PlacesEvent = *this;
            }
            box.setActive(true);
            box.transform().setParent(initplaces.get());
            items.emplace_back(box);
            // Boxes stand two units apart along falling x: a spawn at x = 10 puts three of them at
            // 10, 8 and 6.
            x -= 2.0f;
        }
    }
    // With no boxes there is no marker and the quest stays incomplete.
    if (items.empty()) return;
    if (Itemtake* first = takeOf(items[0])) first->canTake = true;
    openSpot(0);
    pointAt(items[0]->transform());
    if (hub && hub->Waypointer) hub->ShowWaypointer();
}

void PlacesEvent::pointAt(const engine::Ref<engine::Transform>& target) {
    if (missionWaypoint) missionWaypoint->target = target;
}

void PlacesEvent::openSpot(int index) {
    if (index < 0 || index >= static_cast<int>(deliver_places.size())) return;
    const auto& spot = deliver_places[static_cast<std::size_t>(index)];
    if (!spot) return;
    if (auto* trigger = spot->object().getComponentInChildren<engine::CapsuleCollider>(true)) trigger->setEnabled(true);
}

// With three boxes pos goes 1, 2, 3; the third delivery makes it equal to the size and finishes
// the quest.
void PlacesEvent::SetNextBox() {
    pos += 1;
    if (pos < static_cast<int>(items.size())) {
        const auto& box = items[static_cast<std::size_t>(pos)];
        if (box) pointAt(box->transform());
        if (Itemtake* next = takeOf(box)) next->canTake = true;
        openSpot(pos);
        return;
    }
    isComplete = true;
    SetFinalTarget();
}

// An index without a spot leaves the marker on its present target.
void PlacesEvent::SetNextPlaces(int index) {
    if (index >= 0 && index < static_cast<int>(deliver_places.size()))
        pointAt(deliver_places[static_cast<std::size_t>(index)]);
}

void PlacesEvent::SetFinalTarget() {
    // Frees the player to accept another event.
    if (const auto& hub = GameState::Instance()) hub->playerisOnEvent = false;
    if (Event) {
        Event->isInProgress = false;
        Event->currentEvent += 1;
    }
    pointAt(finalTarget);
    if (Event) Event->setEnabled(false);
    setEnabled(false);
}

void PlacesEvent::describe(engine::FieldWriter& out) const {
    out.boolean("isComplete", isComplete);
    out.integer("count_items", count_items);
    out.integer("pos", pos);
    out.integer("items", static_cast<int>(items.size()));
}

} // namespace veradell::game
