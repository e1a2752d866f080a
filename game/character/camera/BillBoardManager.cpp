/*
 * Turns the object towards the camera each frame, looking the camera up through the hub only while
 * the reference is empty.
 */
#include "game/character/camera/BillBoardManager.h"

#include "engine/core/Transform.h"
#include "game/character/camera/PlayerCamera.h"
#include "game/core/GameState.h"

namespace veradell::game {

void BillBoardManager::onFrame() {
    if (!camera) {
        const GameState* hub = GameState::Instance().get();
        if (!hub || !hub->MainCameraGame) return;
        const PlayerCamera* rig = hub->MainCameraGame->getComponent<PlayerCamera>();
        if (!rig || !rig->Camera) return;
        camera = rig->Camera;
    }
    engine::Vec3 target = camera->transform().position();
    // A target at the object's own height keeps the look direction level.
    target.y = transform().position().y;
    transform().lookAt(target);
}

} // namespace veradell::game
