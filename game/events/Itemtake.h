#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace veradell::game {

class PlacesEvent;

// A box of a delivery quest: the use input within reach puts it in the
// player's arms, and carried into its delivery spot's trigger it is set
// down there. A delivered box cannot be taken again.
class Itemtake : public engine::ComponentOf<Itemtake> {
public:
    static constexpr float kReach = 2.2f;

    int id_item = 0;
    engine::Ref<::veradell::game::PlacesEvent> PlacesEvent;
    bool canTake = false;
    bool isMoveDevilery = false;

    // Where a box sits in the hand of a girl or a boy (Genere 0 or 1), as a
    // local position and Euler angles in degrees.
    static engine::Vec3 handPosition(int genere);
    static engine::Vec3 handRotation(int genere);

    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void describe(engine::FieldWriter& out) const override;

private:
    bool questOpen() const;
    void pickUp();
};

} // namespace veradell::game
