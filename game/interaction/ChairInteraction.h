#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "game/interaction/IInteractable.h"

#include <string>

namespace veradell::game {

// A chair the player sits on with the interaction button and leaves with the
// next press. An airborne player is refused. Without a sit or stand-up point
// the player sits or stands where they are.
class ChairInteraction : public engine::ComponentOf<ChairInteraction>, public IInteractable {
public:
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::Transform> standUpPoint;
    engine::Ref<engine::MeshCollider> MainMesh; // the solid chair, off while someone sits
    std::string interactionText;
    bool isOccupied = false;

    engine::Transform& GetTransform() override { return transform(); }
    void Interact(engine::Transform& interactor) override;
    // Switches the interaction marker off, clearing its target.
    const std::string& GetInteractionText();

    void describe(engine::FieldWriter& out) const override;

private:
    void sitDown(engine::Transform& interactor);
    void standUp(engine::Transform& interactor);
};

} // namespace veradell::game
