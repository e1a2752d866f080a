/*
 * Seats and raises whoever presses the interaction button, with isOccupied choosing between the
 * two. Sitting turns the Character and the chair's mesh collider off before the move; standing up
 * moves first and turns them on afterwards. Both helpers dereference the Character unchecked and
 * rely on the test in Interact.
 */
#include "game/interaction/ChairInteraction.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/Tween.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/interaction/WaypointInteraction.h"

namespace veradell::game {
namespace {

// Stands the interactor on the point, turned as the point is.
void placeAt(engine::Transform& interactor, const engine::Ref<engine::Transform>& point) {
    if (!point) return;
    interactor.setPosition(point->position());
    engine::Tween::rotateTo(interactor, point->rotation(), 0.0f);
}

} // namespace

void ChairInteraction::Interact(engine::Transform& interactor) {
    const auto* motor = interactor.object().getComponent<Character>();
    // Holds for standing up too: a seated player leaves the chair only if their Character reports
    // grounded.
    if (!motor || !motor->IsGrounded()) return;
    if (isOccupied) {
        standUp(interactor);
    } else {
        sitDown(interactor);
    }
}

void ChairInteraction::standUp(engine::Transform& interactor) {
    isOccupied = false;
    if (auto* animator = interactor.object().getComponent<engine::AnimationController>()) {
        animator->setTrigger("Getup");
        animator->setBool("IsGrounded", true);
    }
    placeAt(interactor, standUpPoint);
    interactor.object().getComponent<Character>()->setEnabled(true);
    if (MainMesh) MainMesh->setEnabled(true);
}

void ChairInteraction::sitDown(engine::Transform& interactor) {
    interactor.object().getComponent<Character>()->setEnabled(false);
    // Off before the move, so the player isn't put into a solid chair.
    if (MainMesh) MainMesh->setEnabled(false);
    placeAt(interactor, sitPoint);
    if (auto* animator = interactor.object().getComponent<engine::AnimationController>()) {
        animator->setBool("IsGrounded", true);
        animator->setTrigger("Sitdown");
    }
    isOccupied = true;
}

const std::string& ChairInteraction::GetInteractionText() {
    // InteractionPrompt calls this in each frame it writes a chair's line, so the marker that
    // PlayerInteraction points at the chair is taken down again.
    if (const auto& hub = GameState::Instance()) {
        if (const auto& marker = hub->WaypointInteraction) {
            marker->target = nullptr;
            marker->setEnabled(false);
        }
    }
    return interactionText;
}

void ChairInteraction::describe(engine::FieldWriter& out) const {
    out.boolean("isOccupied", isOccupied);
    out.text("interactionText", interactionText);
}

} // namespace veradell::game
