/*
 * Swings a door for a button press or an approaching NPC. onFrame reads the flags of the two
 * DoorColliders, and each change fires an animation trigger, asks for a sound and updates isOpen.
 * The player's press comes before the NPC check, so a door closed while an NPC stands in a box
 * opens again in the same frame.
 */
#include "game/interaction/DoorSystem.h"

#include "engine/core/FieldWriter.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "game/core/GameState.h"
#include "game/interaction/DoorCollider.h"

namespace veradell::game {
namespace {

const DoorCollider* boxOf(const engine::Ref<engine::SceneObject>& object) {
    return object ? object->getComponent<DoorCollider>() : nullptr;
}

bool useButtonDown() {
    return engine::Input::getKeyDown(engine::Key::F) || engine::VirtualInput::getButtonDown("Talk");
}

} // namespace

void DoorSystem::onStart() {
    if (!Animator) Animator = getComponent<engine::AnimationController>();
    // Fires the trigger alone, since OpenDoor would play the sound as well.
    if (isOpen) fire(openTrigger());
}

void DoorSystem::onFrame() {
    if (useButtonDown() && playerAtDoor()) {
        if (isOpen) {
            CloseDoor();
        } else {
            OpenDoor();
        }
    }
    // The isOpen test keeps the trigger and sound from repeating in each frame the NPC stays.
    if (npcAtDoor() && !isOpen) OpenDoor();
}

void DoorSystem::CloseDoor() {
    fire("Close");
    playSound(CloseClip);
    isOpen = false;
}

void DoorSystem::OpenDoor() {
    fire(openTrigger());
    isOpen = true;
    playSound(openClip);
}

const char* DoorSystem::openTrigger() const { return doorType == DoorType::Mode1 ? "Open1" : "Open2"; }

void DoorSystem::fire(const char* trigger) {
    if (Animator) Animator->setTrigger(trigger);
}

void DoorSystem::playSound(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (const auto& hub = GameState::Instance())
        hub->CreateSound(clip, transform().position(), 90.0f, 110.0f, 1.0f, 20.0f);
}

bool DoorSystem::playerAtDoor() const {
    const DoorCollider* front = boxOf(colliderFront);
    const DoorCollider* back = boxOf(collierBack);
    // A box object that is unset or carries no DoorCollider counts as empty.
    return (front && front->isFrontDoor) || (back && back->isFrontDoor);
}

bool DoorSystem::npcAtDoor() const {
    const DoorCollider* front = boxOf(colliderFront);
    const DoorCollider* back = boxOf(collierBack);
    return (front && front->isNPCFrontDoor) || (back && back->isNPCFrontDoor);
}

void DoorSystem::describe(engine::FieldWriter& out) const {
    out.boolean("isOpen", isOpen);
    out.integer("doorType", static_cast<int>(doorType));
    out.text("openClip", openClip ? openClip->name : "");
    out.text("CloseClip", CloseClip ? CloseClip->name : "");
}

} // namespace veradell::game
