#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace veradell::game {

class HouseNPCManager;

// A house door's trigger box: tells its house that the player stands at a
// door, and an entrance also records itself as the way back out.
class DoorHouseNPC : public engine::ComponentOf<DoorHouseNPC> {
public:
    engine::Ref<::veradell::game::HouseNPCManager> HouseNPCManager;
    bool isEnterDoor = true;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

} // namespace veradell::game
