/*
 * Both checks look at the current frame only and keep no state between calls.
 */
#include "game/input/InteractPress.h"

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "game/input/InputController.h"

namespace veradell::game {

bool interactTapped() {
    // When F comes up, its key-up cancels the "Talk" release that comes with it; a release without
    // F still counts.
    const bool talkReleased = engine::VirtualInput::getButtonUp("Talk") && !engine::Input::getKeyUp(engine::Key::F);
    return engine::Input::getKeyDown(engine::Key::F) || talkReleased;
}

bool interactOrUseTapped() {
    const auto& state = InputController::Instance();
    return interactTapped() || (state && state->action3);
}

} // namespace veradell::game
