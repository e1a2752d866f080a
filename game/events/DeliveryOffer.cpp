/*
 * Answers the NPC's challenge queries from the quest's live state; an unset quest is neither
 * complete nor in process.
 */
#include "game/events/DeliveryOffer.h"

#include "engine/core/SceneObject.h"
#include "game/events/PlacesEvent.h"

namespace veradell::game {

bool DeliveryOffer::challengeComplete() const { return quest && quest->isComplete; }

bool DeliveryOffer::challengeInProcess() const {
    return quest && !quest->isComplete && quest->object().activeInHierarchy();
}

} // namespace veradell::game
