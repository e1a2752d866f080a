#pragma once

#include "game/character/CharacterStateBase.h"

namespace veradell::game {

// Rising from a jump and coming down again, until the capsule lands.
class JumpingCharacterState : public CharacterStateBase {
public:
    void Tick(Character& character) override;
};

} // namespace veradell::game
