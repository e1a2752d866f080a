/*
 * Passes a refresh request on to manager, and does nothing while none is set.
 */
#include "game/events/SkyUtilsGame.h"

namespace veradell::game {

void SkyUtilsGame::RefreshInstances() {
    if (manager) manager->refreshInstances();
}

} // namespace veradell::game
