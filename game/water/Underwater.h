#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

class MenuGame;

// Shows the underwater overlay and the underwater sound mix while the
// swimming player has this object below the surface. It sits on a trigger
// at the player's eyes; a volume tagged "WaterUnder" fills each body of
// water below its surface. Only leaving that volume ends the state, not
// leaving the water.
class Underwater : public engine::ComponentOf<Underwater> {
public:
    engine::Ref<engine::SceneObject> Water; // the overlay
    bool isActive = false;
    // Holds the sound mix's snapshots AmsUnderWater and Amsmain; without a
    // menu the mix stays as it is.
    engine::Ref<MenuGame> menuGame;

    void describe(engine::FieldWriter& out) const override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    // The hub's current player is in the water.
    static bool playerIsSwimming();
    void show(bool underwater);
};

} // namespace veradell::game
