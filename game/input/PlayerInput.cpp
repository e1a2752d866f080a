/*
 * Sprint asks the button registry directly, while jump reads the shared input state and is refused
 * during a conversation or when no input state exists yet.
 */
#include "game/input/PlayerInput.h"

#include "engine/input/VirtualInput.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"

namespace veradell::game {

bool PlayerInput::GetSprintInput() { return engine::VirtualInput::getButtonDown("Jump"); }

bool PlayerInput::GetJumpInput(bool) {
    const GameState* hub = GameState::Instance().get();
    if (hub && hub->playerIsTalking) return false;
    const InputController* input = InputController::Instance().get();
    return input && input->action1;
}

} // namespace veradell::game
