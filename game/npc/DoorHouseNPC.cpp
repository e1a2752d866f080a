/*
 * Turns the player's entering and leaving of a door's box into state on the house, which
 * HouseNPCManager reads each frame. Other colliders are ignored by tag.
 */
#include "game/npc/DoorHouseNPC.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/npc/HouseNPCManager.h"

namespace veradell::game {

namespace {

bool isPlayer(const engine::Collider& other) { return other.object().tag() == "Player"; }

} // namespace

void DoorHouseNPC::onStart() {
    // A door with no house has nothing to report to, so its box and the component are both
    // switched off.
    if (HouseNPCManager) return;
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    setEnabled(false);
}

void DoorHouseNPC::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other) || !HouseNPCManager) return;
    if (isEnterDoor) {
        HouseNPCManager->CurrentHouseEnter = object();
        HouseNPCManager->Player = other.object();
    }
    HouseNPCManager->isPlayerNearDoor = true;
}

void DoorHouseNPC::onTriggerExit(engine::Collider& other) {
    if (!isPlayer(other) || !HouseNPCManager) return;
    // Going in moves the player out of the entrance's box; the entrance is kept while they are
    // inside because goOut needs it to bring them back.
    if (!HouseNPCManager->isPlayerInHouse) {
        HouseNPCManager->Player = nullptr;
        HouseNPCManager->CurrentHouseEnter = nullptr;
    }
    HouseNPCManager->isPlayerNearDoor = false;
}

void DoorHouseNPC::describe(engine::FieldWriter& out) const { out.boolean("isEnterDoor", isEnterDoor); }

} // namespace veradell::game
