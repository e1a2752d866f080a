#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"

namespace veradell::game {

class NPCcontroller;

// Steers the NPC's navigation agent to its target and hands the agent's
// desired velocity to the NPC each physics step. No target: it stays.
class NPCnav : public engine::ComponentOf<NPCnav> {
public:
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<NPCcontroller> Character;
    engine::Ref<engine::Transform> target;

    void onStart() override;
    void onPhysicsStep() override;

    void SetTarget(engine::Ref<engine::Transform> newTarget) { target = newTarget; }
    engine::Ref<engine::Transform> GetCurrentTarget() const { return target; }
};

} // namespace veradell::game
