/*
 * Runs a bed as a two-state switch kept in isSleep: a press of the interaction input lays the
 * player down, the next one gets them up. lieDown() saves the rotation and turns off the sleeper's
 * capsule and controls, and getUp() restores them. In the ghost night lying down also starts
 * Sleeping(), which after its wait starts GetUpAnimation() and calls MakeDayNight() to end the
 * night and stand people up.
 */
#include "game/events/Bed.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/animals/CharacterIA.h"
#include "game/character/Character.h"
#include "game/character/RagdollHelper.h"
#include "game/events/EventCollider.h"
#include "game/ghost/EventGhost.h"
#include "game/input/CharacterControllerUser.h"
#include "game/input/InteractPress.h"
#include "game/npc/NPCInteraction.h"
#include "game/npc/NPCManagerv2.h"
#include "game/npc/NPCcontroller.h"

namespace veradell::game {
namespace {

using engine::SceneObject;

bool pressed() { return interactTapped(); }

template <class T>
void enable(SceneObject& object, bool on) {
    if (auto* component = object.getComponent<T>()) component->setEnabled(on);
}

void fire(SceneObject& object, const char* trigger) {
    if (auto* animator = object.getComponentInChildren<engine::AnimationController>()) animator->setTrigger(trigger);
}

void setActive(const engine::Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

void standUp(SceneObject& character) {
    // An NPCcontroller does its own revival, so the steps below are for characters without one.
    // Someone still live is left alone.
    if (auto* npc = character.getComponent<NPCcontroller>()) {
        if (!npc->isLive) npc->ReviveNPC();
        return;
    }
    if (auto* ragdoll = character.getComponent<RagdollHelper>()) ragdoll->setRagdolled(false);
    enable<engine::CharacterCapsule>(character, true);
    if (auto* interaction = character.getComponentInChildren<NPCInteraction>(true)) {
        interaction->isLive = true;
        interaction->setEnabled(true);
    }
    enable<CharacterIA>(character, true);
}

} // namespace

bool Bed::isGhostNight() const { return EventGhost && EventGhost->isNight && EventGhost->isGhostEvent; }

void Bed::onBecameVisible() {
    m_offScreen = false;
    setEnabled(true);
}

// A sleeper must still be able to get up with the bed out of view.
void Bed::onBecameInvisible() {
    m_offScreen = true;
    // Left enabled for a sleeper, the bed is switched off later by getUp().
    if (!isSleep) setEnabled(false);
}

void Bed::onFrame() {
    if (!pressed()) return;
    // Getting up is tested first and needs no contact with the trigger, just the press.
    if (isSleep) {
        getUp();
        return;
    }
    // The latch remembers a player who has left: only one standing at the bed now lies down.
    auto* latch = colliders ? colliders->getComponent<EventCollider>() : nullptr;
    if (!latch || !latch->playerEnter || !latch->playerIsOnEvent) return;
    lieDown(*latch->playerEnter);
}

void Bed::lieDown(SceneObject& sleeper) {
    Player = sleeper;
    // Must be read before the rotation is changed below, since getUp() turns the sleeper back to
    // it.
    RotPlayer = sleeper.transform().rotation();
    fire(sleeper, "Sleep");
    enable<engine::CharacterCapsule>(sleeper, false);
    enable<CharacterControllerUser>(sleeper, false);
    // The full name is needed because the member Character hides the class of that name.
    if (auto* motor = sleeper.getComponent<::veradell::game::Character>()) {
        motor->MoveVector(engine::Vec3::zero());
        motor->setEnabled(false);
    }
    // Without a lying spot the sleeper stays in place and keeps their rotation.
    newPos = placesSIT ? placesSIT->transform().position() : sleeper.transform().position();
    isSleep = true;
    sleeper.transform().setPosition(newPos);
    // Lying along the bed, whichever way the sleeper came to it.
    if (placesSIT) sleeper.transform().setRotation(placesSIT->transform().rotation());
    if (isGhostNight()) m_sleeping = startRoutine(Sleeping());
}

void Bed::getUp() {
    // Getting up within the first five seconds cancels the wait, so sleeping doesn't end the
    // night.
    if (isGhostNight()) stopRoutine(m_sleeping);
    isSleep = false;
    if (Player) {
        SceneObject& sleeper = *Player;
        sleeper.transform().setRotation(RotPlayer);
        fire(sleeper, "Getup");
        enable<engine::CharacterCapsule>(sleeper, true);
        enable<CharacterControllerUser>(sleeper, true);
        if (auto* motor = sleeper.getComponent<::veradell::game::Character>()) {
            motor->MoveVector(engine::Vec3::zero());
            motor->setEnabled(true);
        }
    }
    // Catches up on the switch-off that onBecameInvisible() held back for the sleeper.
    if (m_offScreen) setEnabled(false);
}

engine::Routine Bed::Sleeping() {
    co_await engine::wait::seconds(kSleepSeconds);
    // Covers a sleeper who got up during the wait without the routine being stopped, as when the
    // ghost night ended meanwhile.
    if (!isSleep) co_return;
    setActive(PanelEyes, true);
    if (PanelEyes) fire(*PanelEyes, "Sleep");
    // Its own five-second wait starts now, so the eyes reopen about ten seconds after lying down,
    // and the sound switched on below runs until then.
    startRoutine(GetUpAnimation());
    MakeDayNight();
    setActive(AudioSleep, true);
}

engine::Routine Bed::GetUpAnimation() {
    co_await engine::wait::seconds(kEyesClosedSeconds);
    if (PanelEyes) fire(*PanelEyes, "GetUp");
    setActive(AudioSleep, false);
}

void Bed::MakeDayNight() {
    if (!isGhostNight()) return;
    EventGhost->MakeDay();
    for (const auto& character : Character)
        if (character) standUp(*character);
    if (NPCManager)
        for (const auto& npc : NPCManager->npcs)
            if (npc) standUp(*npc);
}

void Bed::describe(engine::FieldWriter& out) const {
    out.text("Player", Player ? Player->path() : "");
    out.boolean("isSleep", isSleep);
    out.vector("newPos", newPos);
    out.boolean("offScreen", m_offScreen);
}

} // namespace veradell::game
