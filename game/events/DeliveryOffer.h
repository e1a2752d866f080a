#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/npc/NPCEventOffer.h"

namespace veradell::game {

class PlacesEvent;

// Lets an NPC offer a delivery quest the way it offers a collection
// challenge, without a seasonal event: on the quest's stage object, which
// the NPC's Yes activates; the quest then starts by itself.
class DeliveryOffer : public engine::ComponentOf<DeliveryOffer>, public ChallengeOffer {
public:
    engine::Ref<PlacesEvent> quest;

    bool challengeComplete() const override;
    bool challengeInProcess() const override;
    void startChallenge() override {}
};

} // namespace veradell::game
