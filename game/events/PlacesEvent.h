#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace veradell::game {

class EventSeason;
class MissionWaypoint;

// A delivery quest: a row of boxes at the spawn point, carried one at a time,
// in order, each to its own delivery spot, with the quest marker always on
// the next goal. After the last delivery the marker points at the final
// target and the seasonal event moves to its next stage.
class PlacesEvent : public engine::ComponentOf<PlacesEvent> {
public:
    bool isComplete = false;
    engine::Ref<engine::SceneObject> item; // the box template, with an Itemtake
    std::vector<engine::Ref<engine::SceneObject>> items;
    engine::Ref<engine::Transform> initplaces;
    // One per box; each holds a disabled capsule trigger on an object tagged "DeliveryItem".
    std::vector<engine::Ref<engine::Transform>> deliver_places;
    int count_items = 0;
    int pos = 0;
    engine::Ref<MissionWaypoint> missionWaypoint;
    engine::Ref<engine::Transform> finalTarget;
    engine::Ref<EventSeason> Event;

    void onStart() override;
    void describe(engine::FieldWriter& out) const override;

    void SetNextBox();
    void SetNextPlaces(int index);
    void SetFinalTarget();

private:
    void pointAt(const engine::Ref<engine::Transform>& target);
    void openSpot(int index);
};

} // namespace veradell::game
