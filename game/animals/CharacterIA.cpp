/*
 * Gives the agent the target's position each frame and hands its desired velocity, or zero once
 * within the stopping distance, to Character::Move, which heeds it only while isPlayer is false.
 */
#include "game/animals/CharacterIA.h"

#include "engine/core/SceneObject.h"

namespace veradell::game {

void CharacterIA::onStart() {
    if (!agent) agent = object().getComponentInChildren<engine::NavAgent>(true);
    if (!Character) Character = getComponent<::veradell::game::Character>();
    if (!agent) return;
    agent->updateRotation = false;
    agent->updatePosition = true;
}

void CharacterIA::onFrame() {
    if (!target || !agent || !Character) return;
    agent->setDestination(target->position());
    const bool onTheWay = agent->remainingDistance() > agent->stoppingDistance;
    Character->Move(onTheWay ? agent->desiredVelocity() : engine::Vec3::zero());
}

} // namespace veradell::game
