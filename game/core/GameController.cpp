/*
 * Applies the frame rate once at creation, then polls two inputs each frame. Escape is passed to
 * the hub's Pause, and ignored while no hub exists.
 */
#include "game/core/GameController.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "game/core/GameState.h"

namespace veradell::game {

void GameController::onCreate() { engine::Time::setTargetFrameRate(targetFrameRate); }

void GameController::onFrame() {
    if (engine::VirtualInput::getButtonDown("Slow Motion")) ToggleSlowMotion();
    if (pauseWithEscape && engine::Input::getKeyDown(engine::Key::Escape) && GameState::Instance())
        GameState::Instance()->Pause();
}

void GameController::ToggleSlowMotion() {
    // The exact comparison works because normal speed is written as the literal 1.0f.
    engine::Time::setTimeScale(engine::Time::timeScale() == 1.0f ? slowMotion : 1.0f);
}

void GameController::describe(engine::FieldWriter& out) const {
    out.integer("targetFrameRate", targetFrameRate);
    out.number("slowMotion", slowMotion);
}

} // namespace veradell::game
