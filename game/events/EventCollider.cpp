#include "game/events/EventCollider.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

namespace {

bool isPlayer(const engine::Collider& other) { return other.object().tag() == "Player"; }

} // namespace

void EventCollider::describe(engine::FieldWriter& out) const {
    out.text("playerEnter", playerEnter ? playerEnter->name() : "");
    out.integer("mode", static_cast<int>(mode));
    out.boolean("playerIsOnEvent", playerIsOnEvent);
}

bool EventCollider::reactsTo(ModeTrigger contact) const {
    return mode == ModeTrigger::EnterStayExit || mode == contact;
}

void EventCollider::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other) || !reactsTo(ModeTrigger::Enter)) return;
    playerEnter = engine::Ref<engine::SceneObject>(other.object());
    playerIsOnEvent = true;
}

// Sets the flag again at every step, so in the default mode the flag and the
// recorded player outlast the player's leaving: the latch remembers.
void EventCollider::onTriggerStay(engine::Collider& other) {
    if (!isPlayer(other) || !reactsTo(ModeTrigger::Stay)) return;
    playerIsOnEvent = true;
}

void EventCollider::onTriggerExit(engine::Collider& other) {
    if (!isPlayer(other) || !reactsTo(ModeTrigger::Exit)) return;
    if (!playerIsOnEvent) playerEnter = {};
    playerIsOnEvent = false;
}

} // namespace veradell::game
