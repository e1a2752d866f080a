/*
 * Keeps the last tagged player to touch the trigger until a tagged collider leaves it.
 */
#include "game/interaction/ChairCollider.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void ChairCollider::describe(engine::FieldWriter& out) const {
    out.text("playerEnter", playerEnter ? playerEnter->path() : "");
    out.boolean("isNearChair", isNearChair);
}

void ChairCollider::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(players)) return;
    playerEnter = other.object();
    isNearChair = true;
}

// Sets both fields again on each stay report, so they recover if another tagged collider's exit
// cleared them.
void ChairCollider::onTriggerStay(engine::Collider& other) { onTriggerEnter(other); }

void ChairCollider::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(players)) return;
    playerEnter = nullptr;
    isNearChair = false;
}

} // namespace veradell::game
