/*
 * Hands animation-end events on to the menu or the class manager. Both handlers catch standard
 * exceptions and log them, and only the intro's handler also returns to the menu.
 */
#include "game/npc/CutScene.h"

#include "engine/core/Log.h"
#include "game/menu/MenuGame.h"
#include "game/npc/ClassRoomManager.h"

#include <exception>
#include <string>

namespace veradell::game {

namespace {

void logFailure(const std::exception& error) { engine::Log::error(std::string("Se genero une error ") + error.what()); }

} // namespace

void CutScene::DetecFinish(int finish) {
    try {
        Camera->setActive(false);
        if (finish == 1) {
            menuGame->StarGame();
            // Reached only when StarGame returns normally, so a failed start leaves this object
            // active.
            object().setActive(false);
        }
    } catch (const std::exception& error) {
        if (menuGame) menuGame->BackToMenu();
        logFailure(error);
    }
}

void CutScene::DetecFinishClass(int) {
    try {
        ClassRoomManager->StopClass();
    } catch (const std::exception& error) {
        logFailure(error);
    }
}

} // namespace veradell::game
