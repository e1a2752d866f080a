#pragma once

#include "game/character/CharacterStateBase.h"

namespace veradell::game {

// Falling without having jumped (off a ledge), until the capsule lands.
class InAirCharacterState : public CharacterStateBase {
public:
    // The fall starts from no vertical speed.
    void OnEnter(Character& character) override;
    void Tick(Character& character) override;
};

} // namespace veradell::game
