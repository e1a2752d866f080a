#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/character/Character.h"
#include "game/character/RagdollHelper.h"

namespace veradell::game {

// Knocks its character down as a ragdoll when an attacking weapon's hitting
// collider (tagged "WeaponHand") enters its trigger. The character stays
// down until something stands it up again; hits while it is down do nothing.
//
// Not complete: the older NPCs' conversation (NPCInteraction) and behaviour
// (CharacterIA) components do not exist yet, so a hit does not yet mark the
// conversation dead nor stop the behaviour; they join here when they are built.
class CharacterHit : public engine::ComponentOf<CharacterHit> {
public:
    engine::Ref<RagdollHelper> helper;
    engine::Ref<engine::CharacterCapsule> capsule;
    engine::Ref<Character> character;

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace veradell::game
