/*
 * Moves the player between the street and the interior when action3 is on near a door. The
 * DoorHouseNPC boxes set isPlayerNearDoor and the entrance, and isPlayerInHouse picks the
 * direction. One frame runs either goOut or goIn, not both.
 */
#include "game/npc/HouseNPCManager.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Transform.h"
#include "game/input/InputController.h"
#include "game/menu/CharacterSelector.h"

namespace veradell::game {

void HouseNPCManager::LighsController(bool action) {
    for (const engine::Ref<engine::Light>& light : lights)
        if (light) light->setEnabled(action);
}

void HouseNPCManager::onFrame() {
    const InputController* input = InputController::Instance().get();
    if (!isPlayerNearDoor || !input || !input->action3) return;
    if (isPlayerInHouse)
        goOut();
    else
        goIn();
}

// A player who walked in through an open doorway has no remembered entrance
// and stays where they stand; the interior still goes dark.
void HouseNPCManager::goOut() {
    isPlayerInHouse = false;
    if (character && CurrentHouseEnter) character->SetPositionCurrentCharacter(*CurrentHouseEnter);
    LighsController(false);
    if (!Houses.empty() && Houses.front()) Houses.front()->setActive(false);
}

void HouseNPCManager::goIn() {
    engine::SceneObject* interior = Houses.empty() ? nullptr : Houses.front().get();
    // Tested before anything changes, so a house without an interior leaves the player marked as
    // outside.
    if (!interior) return;
    // Set before the player is moved, because a door's exit event forgets the entrance while this
    // is false.
    isPlayerInHouse = true;
    interior->setActive(true);
    engine::Transform* arrival = interior->transform().find(kArrivalName);
    // An interior without the arrival child is still shown and lit, but the player is not moved.
    CurrentHouseDoor = arrival ? &arrival->object() : nullptr;
    if (character && CurrentHouseDoor) character->SetPositionCurrentCharacter(*CurrentHouseDoor);
    LighsController(true);
}

void HouseNPCManager::describe(engine::FieldWriter& out) const {
    out.boolean("isPlayerNearDoor", isPlayerNearDoor);
    out.boolean("isPlayerInHouse", isPlayerInHouse);
    out.text("CurrentHouseEnter", CurrentHouseEnter ? CurrentHouseEnter->name() : std::string());
}

} // namespace veradell::game
