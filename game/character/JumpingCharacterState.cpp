/*
 * Applies airborne gravity first, then tests for landing; the speed given at take-off is kept on
 * entry.
 */
#include "game/character/JumpingCharacterState.h"

#include "game/character/Character.h"
#include "game/character/GroundedCharacterState.h"

namespace veradell::game {

void JumpingCharacterState::Tick(Character& character) {
    CharacterStateBase::Tick(character);
    if (character.IsGrounded()) ToState(character, GROUNDED_STATE);
}

} // namespace veradell::game
