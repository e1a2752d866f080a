/*
 * Redirects the sky to this object while the component is enabled and back to the player
 * afterwards. Both callbacks look the sky up anew and do nothing without one.
 */
#include "game/events/SkySetPlayer.h"

#include "engine/core/Transform.h"
#include "engine/kits/SkySystem.h"
#include "engine/render/Camera.h"
#include "game/core/GameState.h"
#include "game/core/GlobalsKeys.h"

namespace veradell::game {

void SkySetPlayer::onEnable() {
    engine::SkySystem* sky = engine::SkySystem::find(world());
    if (!sky) return;
    sky->setFollowed(object());
    // Without cameraSet the sky keeps the camera it already has.
    if (cameraSet) sky->setCamera(cameraSet->getComponent<engine::Camera>());
}

void SkySetPlayer::onDisable() {
    engine::SkySystem* sky = engine::SkySystem::find(world());
    if (!sky) return;
    const GameState* hub = GameState::Instance().get();
    sky->setFollowed(hub ? hub->CurrentPlayer : nullptr);
    engine::Transform* camera =
        hub && hub->MainCameraGame ? hub->MainCameraGame->transform().find(GlobalsKeys::CameraPath) : nullptr;
    // When the game camera cannot be found, the sky is given null rather than keeping cameraSet's
    // camera.
    sky->setCamera(camera ? camera->object().getComponent<engine::Camera>() : nullptr);
}

} // namespace veradell::game
