/*
 * Turns a player's touch into one collected item. The trigger callback raises the count on
 * GameEvent, plays the effects through GameState and then removes the item; particle, challenge
 * and hub are each optional.
 */
#include "game/events/ObjectTaker.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/GameState.h"
#include "game/events/GameEvent.h"

namespace veradell::game {

void ObjectTaker::onTriggerEnter(engine::Collider& other) {
    if (m_taken || !other.object().compareTag("Player")) return;
    m_taken = true;
    // The effect is a separate object, because the item itself disappears below.
    if (Particle) world().instantiate(*Particle, transform().position(), transform().rotation()).setActive(true);
    if (GameEvent) GameEvent->currentObject += 1;
    if (const auto& hub = GameState::Instance()) {
        hub->CreateSound(GameEvent ? GameEvent->takerClip : nullptr, transform().position(), 90.0f, 110.0f, 1.0f,
                         20.0f);
        hub->Vibrate();
    }
    if (destroy)
        world().destroy(object());
    else
        object().setActive(false);
}

void ObjectTaker::describe(engine::FieldWriter& out) const {
    out.boolean("destroy", destroy);
    out.boolean("taken", m_taken);
}

} // namespace veradell::game
