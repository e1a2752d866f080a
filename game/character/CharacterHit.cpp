/*
 * Turns a weapon's touch into a knock-down: the parts looked up at start are switched off one by
 * one, the ragdoll takes over and the game state counts the kill. A missing part is skipped, so
 * the same code serves characters with fewer components.
 */
#include "game/character/CharacterHit.h"

#include "engine/core/SceneObject.h"
#include "game/core/GameState.h"
#include "game/interaction/Weapon.h"
#include "game/npc/NPCInteraction.h"

namespace veradell::game {

void CharacterHit::onStart() {
    helper = getComponent<RagdollHelper>();
    capsule = getComponent<engine::CharacterCapsule>();
    character = getComponent<Character>();
    interaction = object().getComponentInChildren<NPCInteraction>(true);
    brain = getComponent<CharacterIA>();
}

void CharacterHit::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("WeaponHand")) return;
    const auto* weapon = other.object().getComponent<Weapon>();
    // Touching a weapon that is not in the middle of an attack does nothing.
    if (!weapon || !weapon->isAttacking) return;
    // The weapon enters the trigger and the capsule alike: a character already down counts no second hit.
    if (helper && helper->ragdolled()) return;
    if (capsule) capsule->setEnabled(false);
    if (interaction) {
        interaction->isLive = false;
        interaction->setEnabled(false);
    }
    if (brain) brain->setEnabled(false);
    if (character) character->setEnabled(false);
    if (helper) helper->setRagdolled(true);
    // Reached once per knock-down, because the ragdoll test above has already turned repeated hits
    // away.
    if (const auto& hub = GameState::Instance()) {
        hub->Vibrate();
        hub->SumKills();
    }
}

} // namespace veradell::game
