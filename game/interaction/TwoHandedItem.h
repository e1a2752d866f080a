#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace veradell::game {

class PlayerUserActions;

// A load the player carries in both arms, such as a box: the use button
// within `reach` of it, hands empty, puts it in the player's hands through
// AddObjectHand with the "GrabItemfront" pose; it is a kinematic trigger
// while carried. Once the player's actions let it go it falls again.
class TwoHandedItem : public engine::ComponentOf<TwoHandedItem> {
public:
    // After the player's actions, which drop it, so one press never drops and takes.
    static constexpr int kExecutionOrder = 5;

    engine::Ref<PlayerUserActions> player; // empty: the hub's current player's, whoever that is now
    engine::Vec3 localPosition;            // under the hand while carried
    engine::Vec3 localRotation;            // Euler degrees, under the hand
    float reach = 2.2f;

    bool isCarried() const { return m_carried; }

    void onFrame() override;
    void describe(engine::FieldWriter& out) const override;

private:
    PlayerUserActions* currentPlayer() const;
    void carry(PlayerUserActions* carrier, bool carried);

    bool m_carried = false;
    engine::Ref<PlayerUserActions> m_carrier; // while carried
};

} // namespace veradell::game
