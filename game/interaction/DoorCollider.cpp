/*
 * Keeps two separate flags for the box, one for objects tagged "Player" and one for those tagged
 * "NPC".
 */
#include "game/interaction/DoorCollider.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

void DoorCollider::describe(engine::FieldWriter& out) const {
    out.boolean("isFrontDoor", isFrontDoor);
    out.boolean("isNPCFrontDoor", isNPCFrontDoor);
}

void DoorCollider::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() == "Player") isFrontDoor = true;
    if (other.object().tag() == "NPC") isNPCFrontDoor = true;
}

// Renews only the player's flag; an NPC's changes on enter and exit alone.
void DoorCollider::onTriggerStay(engine::Collider& other) {
    if (other.object().tag() == "Player") isFrontDoor = true;
}

void DoorCollider::onTriggerExit(engine::Collider& other) {
    if (other.object().tag() == "Player") isFrontDoor = false;
    if (other.object().tag() == "NPC") isNPCFrontDoor = false;
}

} // namespace veradell::game
