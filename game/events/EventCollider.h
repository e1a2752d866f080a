#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace veradell::game {

// A trigger volume's latch for the bed, the computer and the ghost story: it
// records the last player who walked in and whether a player is there. The
// clients clear playerIsOnEvent themselves once they have acted on it.
class EventCollider : public engine::ComponentOf<EventCollider> {
public:
    enum class ModeTrigger { EnterStayExit = 0, Enter = 1, Exit = 2, Stay = 3 };

    engine::Ref<engine::SceneObject> playerEnter;
    ModeTrigger mode = ModeTrigger::EnterStayExit;
    bool playerIsOnEvent = false;

    void describe(engine::FieldWriter& out) const override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    bool reactsTo(ModeTrigger contact) const;
};

} // namespace veradell::game
