/*
 * Runs the grounded tick: it sets the downward speed and the gait, then decides whether to leave
 * the ground state.
 */
#include "game/character/GroundedCharacterState.h"

#include "game/character/Character.h"
#include "game/character/InAirCharacterState.h"
#include "game/character/JumpingCharacterState.h"
#include "game/input/PlayerInput.h"

namespace veradell::game {

void GroundedCharacterState::Tick(Character& character) {
    // Set before the jump test, so that a player's jump speed replaces it.
    character.currentVerticalSpeed = -character.gravitySettings.groundedGravityForce;
    character.IsSprinting(PlayerInput::GetSprintInput());

    // Tested before the fall, so a jump pressed in the frame that loses the ground still counts.
    if (PlayerInput::GetJumpInput()) {
        if (character.isPlayer) character.currentVerticalSpeed = character.movementSettings.jumpForce;
        ToState(character, JUMPING_STATE);
    } else if (character.isPlayer && !character.IsGrounded()) {
        ToState(character, IN_AIR_STATE);
    }
}

} // namespace veradell::game
