/*
 * Passes a speed on to anim and drops it when none is set.
 */
#include "game/animals/RatAnimator.h"

namespace veradell::game {

void RatAnimator::SetMoveSpeed(float speed) {
    if (anim) anim->setFloat("Speed", speed);
}

} // namespace veradell::game
