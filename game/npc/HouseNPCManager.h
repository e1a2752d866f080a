#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"

#include <vector>

namespace veradell::game {

class CharacterSelector;

// An enterable house: the use button (action3) at one of its doors takes the
// player inside, showing the interior and lighting it, and takes them back
// out at the entrance they came in by, hiding the interior and its lights.
// The doors' DoorHouseNPC boxes tell it where the player stands.
class HouseNPCManager : public engine::ComponentOf<HouseNPCManager> {
public:
    // Only the first interior is shown, whichever entrance was used.
    std::vector<engine::Ref<engine::SceneObject>> Houses;
    engine::Ref<CharacterSelector> character;
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<engine::SceneObject> CurrentHouseDoor;  // the arrival point inside
    engine::Ref<engine::SceneObject> CurrentHouseEnter; // the way back out
    bool isPlayerNearDoor = false;
    bool isPlayerInHouse = false;
    std::vector<engine::Ref<engine::Light>> lights;

    // The interior's child the player arrives at.
    static constexpr const char* kArrivalName = "Places";

    void LighsController(bool action);

    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;

private:
    void goOut();
    void goIn();
};

} // namespace veradell::game
