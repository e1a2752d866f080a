#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/animals/CharacterIA.h"
#include "game/character/Character.h"
#include "game/character/RagdollHelper.h"

namespace veradell::game {

class NPCInteraction;

// Knocks its character down as a ragdoll when an attacking weapon's hitting
// collider (tagged "WeaponHand") enters its trigger. The character stays
// down until something stands it up again; hits while it is down do nothing.
// A knocked-down NPC stops walking and no longer talks (its
// NPCInteraction's isLive is false and the component is off).
class CharacterHit : public engine::ComponentOf<CharacterHit> {
public:
    engine::Ref<RagdollHelper> helper;
    engine::Ref<engine::CharacterCapsule> capsule;
    engine::Ref<Character> character;
    engine::Ref<NPCInteraction> interaction; // on the object or a child
    engine::Ref<CharacterIA> brain;

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace veradell::game
