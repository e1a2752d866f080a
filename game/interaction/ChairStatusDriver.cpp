/*
 * Takes the seat given or its own object's, and polls it.
 */
#include "game/interaction/ChairStatusDriver.h"

namespace veradell::game {

void ChairStatusDriver::onStart() {
    if (!seat) seat = getComponent<ChairSystem>();
}

void ChairStatusDriver::onFrame() {
    if (seat) seat->CheckStatus();
}

} // namespace veradell::game
