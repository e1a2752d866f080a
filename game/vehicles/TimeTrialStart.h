#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace veradell::game {

class CarMiniGame;

// The start of a time-trial in the town, where no menu offers it: the player
// standing in its trigger volume presses F (or the "Talk" button) and is put
// aside with the camera while the mini-game's root shows. The mini-game's way
// back gives both back, as it gives a menu back.
class TimeTrialStart : public engine::ComponentOf<TimeTrialStart> {
public:
    engine::Ref<CarMiniGame> miniGame;
    engine::Ref<engine::SceneObject> CamaraThirdPerson;
    std::string playertagname = "Player";
    bool firetag = false;
    engine::Ref<engine::SceneObject> Human;

    void StartMiniGame();

    void describe(engine::FieldWriter& out) const override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

} // namespace veradell::game
