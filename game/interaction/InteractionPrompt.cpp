/*
 * Fills the chair prompt each frame from the probe's currentInteractable, and hides the panel when
 * that is not a ChairInteraction.
 */
#include "game/interaction/InteractionPrompt.h"

#include "engine/core/SceneObject.h"
#include "game/core/GameState.h"
#include "game/interaction/ChairInteraction.h"

namespace veradell::game {

PlayerInteraction* InteractionPrompt::currentProbe() const {
    return probe ? probe.get() : GameState::currentPlayerComponent<PlayerInteraction>();
}

void InteractionPrompt::onFrame() {
    PlayerInteraction* reach = currentProbe();
    auto* chair = reach ? dynamic_cast<ChairInteraction*>(reach->currentInteractable.get()) : nullptr;
    if (panel) panel->setActive(chair != nullptr);
    if (!chair || !label) return;
    // Called even when standText is shown, because the call also takes the interaction marker
    // down.
    const std::string& sitText = chair->GetInteractionText();
    label->text = keyText + (chair->isOccupied ? standText : sitText);
}

} // namespace veradell::game
