/*
 * Moves a falling character under airborne gravity and hands it back to the grounded state on
 * contact; entering clears the grounded state's downward press.
 */
#include "game/character/InAirCharacterState.h"

#include "game/character/Character.h"
#include "game/character/GroundedCharacterState.h"

namespace veradell::game {

void InAirCharacterState::OnEnter(Character& character) { character.currentVerticalSpeed = 0.0f; }

void InAirCharacterState::Tick(Character& character) {
    CharacterStateBase::Tick(character);
    if (character.IsGrounded()) ToState(character, GROUNDED_STATE);
}

} // namespace veradell::game
