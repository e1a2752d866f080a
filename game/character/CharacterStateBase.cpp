/*
 * Holds the one shared instance of each motion state and the default behaviour they inherit. A
 * state's tick may call ToState, which swaps the character's state pointer, so the next state's
 * own tick first runs on a later call.
 */
#include "game/character/CharacterStateBase.h"

#include "game/character/Character.h"
#include "game/character/GroundedCharacterState.h"
#include "game/character/InAirCharacterState.h"
#include "game/character/JumpingCharacterState.h"

namespace veradell::game {
namespace {

GroundedCharacterState g_grounded;
JumpingCharacterState g_jumping;
InAirCharacterState g_inAir;

} // namespace

GroundedCharacterState& CharacterStateBase::GROUNDED_STATE = g_grounded;
JumpingCharacterState& CharacterStateBase::JUMPING_STATE = g_jumping;
InAirCharacterState& CharacterStateBase::IN_AIR_STATE = g_inAir;

void CharacterStateBase::OnEnter(Character&) {}

void CharacterStateBase::OnExit(Character&) {}

void CharacterStateBase::Tick(Character& character) { character.ApplyGravity(false); }

void CharacterStateBase::ToState(Character& character, ICharacterState& state) {
    // The old state exits while it is still current, and the new one is already current when its
    // OnEnter runs.
    character.CurrentState().OnExit(character);
    character.CurrentState(state);
    state.OnEnter(character);
}

} // namespace veradell::game
