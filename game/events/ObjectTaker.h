#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

class GameEvent;

// An item of a collection challenge: the player walking into its trigger
// takes it, raising the challenge's count once, however many of the player's
// colliders touch it in the same step.
class ObjectTaker : public engine::ComponentOf<ObjectTaker> {
public:
    engine::Ref<::veradell::game::GameEvent> GameEvent;
    bool destroy = true; // false: a taken item is deactivated instead
    engine::Ref<engine::SceneObject> Particle;

    void onTriggerEnter(engine::Collider& other) override;
    void describe(engine::FieldWriter& out) const override;

private:
    bool m_taken = false;
};

} // namespace veradell::game
