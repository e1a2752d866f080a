/*
 * Adds the quest marker and a delivery quest, then offers the quest's stage to the town's spawner.
 * The spawner must already exist at /NPCManager, because it is looked up by path.
 */
#include "content/TownDelivery.h"

#include "content/DeliveryQuestKit.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameState.h"
#include "game/events/DeliveryOffer.h"
#include "game/events/PlacesEvent.h"
#include "game/npc/NPCManagerv2.h"

namespace content {

void addTownDelivery(engine::World& world, veradell::game::GameState& hub) {
    addMissionWaypoint(world, hub);
    engine::SceneObject& stage = world.createObject("DeliveryQuest");
    const DeliveryRoute route{
        {-15.0f, 0.3f, 4.0f}, {{-8.0f, 0.3f, 24.2f}, {0.0f, 0.3f, 24.2f}, {6.0f, 0.3f, 24.2f}}, {-13.0f, 0.0f, 10.0f}};
    stage.addComponent<veradell::game::DeliveryOffer>().quest = addDeliveryQuest(world, stage, nullptr, route);
    // The stage is hidden even if no spawner turns up, so the quest never shows unoffered.
    stage.setActive(false);

    engine::SceneObject* spawner = world.findPath("/NPCManager");
    auto* manager = spawner ? spawner->getComponent<veradell::game::NPCManagerv2>() : nullptr;
    if (!manager) {
        engine::Log::error("The town's delivery found no spawner at /NPCManager: nobody offers it");
        return;
    }
    // Appended, so the stage's index depends on what was added to the list before this call.
    manager->EventsList.emplace_back(stage);
}

} // namespace content
