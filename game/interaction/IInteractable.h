#pragma once

#include "engine/core/Transform.h"

namespace veradell::game {

// Something the player uses by walking up to it and pressing the interaction
// button; the player's PlayerInteraction finds it and hands it the press.
class IInteractable {
public:
    virtual ~IInteractable() = default;

    // What the interaction marker points at.
    virtual engine::Transform& GetTransform() = 0;
    // `interactor` is the transform of the player who pressed the button.
    virtual void Interact(engine::Transform& interactor) = 0;
};

} // namespace veradell::game
