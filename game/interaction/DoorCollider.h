#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace veradell::game {

// One of a door's two trigger boxes: notes whether the player or an NPC
// stands inside it, for the door's DoorSystem to read.
class DoorCollider : public engine::ComponentOf<DoorCollider> {
public:
    bool isFrontDoor = false;    // the player is in this box
    bool isNPCFrontDoor = false; // an NPC is in this box

    void describe(engine::FieldWriter& out) const override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

} // namespace veradell::game
