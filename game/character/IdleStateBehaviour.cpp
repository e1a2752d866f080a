/*
 * Picks a variation's trigger when the idle state is entered, fires it after one full play and
 * clears it on leaving.
 */
#include "game/character/IdleStateBehaviour.h"

#include "engine/anim/AnimationController.h"
#include "game/character/CharacterAnimator.h"
#include "game/character/ListExtensions.h"

namespace veradell::game {

void IdleStateBehaviour::onStateEnter(engine::AnimationController&, const engine::StateInfo&) {
    if (!idleStates) idleStates = std::vector<int>{CharacterAnimator::IdleThinking, CharacterAnimator::IdleRejected};
    nextIdleState = ListExtensions::GetRandomElement(*idleStates);
}

void IdleStateBehaviour::onStateUpdate(engine::AnimationController& animator, const engine::StateInfo& state) {
    // A normalized time of 1 is one full play; the trigger is set again on each update until the
    // state is left.
    if (state.normalizedTime > 1.0f) animator.setTrigger(nextIdleState);
}

void IdleStateBehaviour::onStateExit(engine::AnimationController& animator, const engine::StateInfo&) {
    // A trigger still set here could start a variation later.
    animator.resetTrigger(nextIdleState);
}

} // namespace veradell::game
