#include "game/npc/NPCnav.h"

#include "game/npc/NPCcontroller.h"

namespace veradell::game {

namespace {
constexpr float kRunFrom = 4.0f; // metres from the target
constexpr float kRunSpeed = 5.6f;
constexpr float kWalkSpeed = 0.4f;
} // namespace

void NPCnav::onStart() {
    if (!agent) agent = object().getComponentInChildren<engine::NavAgent>(true);
    if (!Character) Character = object().getComponent<NPCcontroller>();
    if (!agent) return;
    agent->updateRotation = false;
    agent->updatePosition = true;
}

void NPCnav::onPhysicsStep() {
    if (!target || !agent || !Character) return;
    agent->setDestination(target->position());
    const float remaining = agent->remainingDistance();
    if (remaining > agent->stoppingDistance && Character->canWalk) {
        // Running ends once the target is near again, so the NPC slows to a walk.
        Character->canWalkRun = remaining > kRunFrom;
        agent->speed = Character->canWalkRun ? kRunSpeed : kWalkSpeed;
        Character->value = agent->desiredVelocity();
    } else {
        Character->value = {};
    }
}

} // namespace veradell::game
