#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "game/character/Character.h"

namespace veradell::game {

// Walks a character that uses the character motor towards a target: the
// navigation agent plans the way and the motor makes the steps, so the agent
// neither turns the character nor holds it back.
class CharacterIA : public engine::ComponentOf<CharacterIA> {
public:
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<::veradell::game::Character> Character;
    engine::Ref<engine::Transform> target;

    void SetTarget(engine::Transform* value) { target = value; }
    engine::Transform* GetCurrentTarget() const { return target.get(); }

    void onStart() override;
    void onFrame() override;
};

} // namespace veradell::game
