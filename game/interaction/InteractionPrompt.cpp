#include "game/interaction/InteractionPrompt.h"

#include "engine/core/SceneObject.h"
#include "game/interaction/ChairInteraction.h"

namespace veradell::game {

void InteractionPrompt::onFrame() {
    auto* chair = probe ? dynamic_cast<ChairInteraction*>(probe->currentInteractable.get()) : nullptr;
    if (panel) panel->setActive(chair != nullptr);
    if (!chair || !label) return;
    const std::string& sitText = chair->GetInteractionText();
    label->text = keyText + (chair->isOccupied ? standText : sitText);
}

} // namespace veradell::game
