/*
 * Passes the entry of an object tagged "Auto" on to the mini-game's restart; without a script
 * nothing happens.
 */
#include "game/vehicles/RestartMiniGameCar.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/CarMiniGame.h"

namespace veradell::game {

void RestartMiniGameCar::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() == "Auto" && script) script->RestartMinigameAction();
}

} // namespace veradell::game
