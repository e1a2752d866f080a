#pragma once

#include "game/character/CharacterStateBase.h"

namespace veradell::game {

// Standing or moving on the ground: keeps the capsule pressed down, follows
// the sprint input, and leaves for a jump or, for the player, a fall.
class GroundedCharacterState : public CharacterStateBase {
public:
    void Tick(Character& character) override;
};

} // namespace veradell::game
