#pragma once

#include "game/character/ICharacterState.h"

namespace veradell::game {

class GroundedCharacterState;
class JumpingCharacterState;
class InAirCharacterState;

// Shared behaviour of the motion states: nothing on entry or exit, airborne
// gravity on each tick, and the switch to another state.
class CharacterStateBase : public ICharacterState {
public:
    static GroundedCharacterState& GROUNDED_STATE;
    static JumpingCharacterState& JUMPING_STATE;
    static InAirCharacterState& IN_AIR_STATE;

    void OnEnter(Character& character) override;
    void OnExit(Character& character) override;
    void Tick(Character& character) override;
    // Leaves the character's current state and enters `state`.
    virtual void ToState(Character& character, ICharacterState& state);
};

} // namespace veradell::game
