/*
 * Finds what the player can use and passes the press on. Each frame nearest picks one
 * interactable, the marker is pointed at it or hidden, and only then is a press handed over, so
 * Interact reaches what was found in that same frame. currentInteractable holds the choice for
 * readers such as InteractionPrompt.
 */
#include "game/interaction/PlayerInteraction.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"
#include "game/interaction/WaypointInteraction.h"

#include <limits>

namespace veradell::game {
namespace {

WaypointInteraction* marker() {
    const auto& hub = GameState::Instance();
    return hub ? hub->WaypointInteraction.get() : nullptr;
}

} // namespace

void PlayerInteraction::onFrame() {
    IInteractable* found = nearest();
    // IInteractable is not a Component, so a cross-cast reaches the component behind it; with
    // nothing found the result is null.
    currentInteractable = dynamic_cast<engine::Component*>(found);
    if (found) {
        pointMarkerAt(*found);
    } else if (isShowInteraction) {
        // Runs only if this probe switched the marker on, so one pointed by PlayerUserActions
        // isn't hidden in each frame that finds nothing.
        hideMarker();
    }
    if (found && pressed()) found->Interact(transform());
}

// The F key too: on a keyboard it is the use key of items and doors.
bool PlayerInteraction::pressed() {
    const auto& state = InputController::Instance();
    return (state && state->action2) || engine::Input::getKeyDown(engine::Key::F);
}

// One pass over the overlap; on equal distances the first found stays.
IInteractable* PlayerInteraction::nearest() const {
    const engine::Vec3 centre = transform().position();
    IInteractable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (engine::Collider* collider : engine::Physics::overlapSphere(centre, interactionRange, interactableLayer)) {
        auto* candidate = collider->object().getComponent<IInteractable>();
        if (!candidate) continue;
        // Measured to the interactable's own transform, not to the collider that overlapped, so
        // the winner can lie farther off than interactionRange.
        const float distance = (candidate->GetTransform().position() - centre).length();
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

void PlayerInteraction::pointMarkerAt(IInteractable& target) {
    WaypointInteraction* pointer = marker();
    if (!pointer) return;
    pointer->offset = engine::Vec3(0.0f, 3.0f, 0.0f);
    pointer->target = target.GetTransform();
    pointer->setPicture(WaypointInteraction::kPictureUse);
    pointer->setEnabled(true);
    isShowInteraction = true;
}

void PlayerInteraction::hideMarker() {
    if (WaypointInteraction* pointer = marker()) pointer->setEnabled(false);
    isShowInteraction = false;
}

void PlayerInteraction::describe(engine::FieldWriter& out) const {
    out.number("interactionRange", interactionRange);
    out.text("currentInteractable", currentInteractable ? currentInteractable->object().path() : "");
    out.boolean("isShowInteraction", isShowInteraction);
}

} // namespace veradell::game
