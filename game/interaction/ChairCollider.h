#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace veradell::game {

// The trigger round an older seat: remembers the player standing at it, so
// the seat's ChairSystem knows whom to seat.
class ChairCollider : public engine::ComponentOf<ChairCollider> {
public:
    static constexpr const char* players = "Player";

    engine::Ref<engine::SceneObject> playerEnter; // the player inside the trigger; empty when none is
    bool isNearChair = false;

    void describe(engine::FieldWriter& out) const override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

} // namespace veradell::game
