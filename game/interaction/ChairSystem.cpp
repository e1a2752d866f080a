/*
 * Seats and raises the player on polled presses. CheckStatus takes the player from the
 * ChairCollider, sitDown stores where they stood and turns their control off, and the glide in
 * CheckStatus pulls them to newPos until getUp puts them back and returns control.
 */
#include "game/interaction/ChairSystem.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/character/Character.h"
#include "game/input/CharacterControllerUser.h"
#include "game/input/InteractPress.h"

namespace veradell::game {
namespace {

bool usePressed() { return interactOrUseTapped(); }

template <class T>
void enable(engine::SceneObject& object, bool on) {
    if (auto* component = object.getComponent<T>()) component->setEnabled(on);
}

void stopMotor(engine::SceneObject& player) {
    if (auto* motor = player.getComponent<Character>()) motor->MoveVector(engine::Vec3::zero());
}

void fire(engine::SceneObject& player, const char* trigger) {
    if (auto* animator = player.getComponent<engine::AnimationController>()) animator->setTrigger(trigger);
}

} // namespace

void ChairSystem::onStart() {
    if (colliders) chair = colliders->getComponent<ChairCollider>();
    // Read once, so a seat turned later still seats the player at its starting rotation; its
    // position is read anew at each sitting.
    if (placesSIT) originalRot = placesSIT->transform().rotation();
}

void ChairSystem::CheckStatus() {
    if (usePressed()) {
        // One press does one thing: a seat freed by getUp isn't taken again in the same call.
        if (isSit) {
            getUp();
        } else if (!isOccupied && chair && chair->playerEnter) {
            sitDown(*chair->playerEnter);
        }
    }
    if (sitanim && Player) {
        engine::Transform& seated = Player->transform();
        // Each frame covers a share of the distance left: at 0.02 s that is 5 * 0.02 = 0.1, so
        // from 1 unit away the player is 0.9 and then 0.81 off.
        seated.setPosition(engine::Vec3::lerp(seated.position(), newPos, 5.0f * engine::Time::delta()));
    }
}

void ChairSystem::sitDown(engine::SceneObject& player) {
    Player = player;
    // Taken before the glide moves the player, as getUp returns them here.
    originalPos = player.transform().position();
    enable<engine::CharacterCapsule>(player, false);
    enable<CharacterControllerUser>(player, false);
    stopMotor(player);
    enable<Character>(player, false);
    newPos = placesSIT ? placesSIT->transform().position() : originalPos;
    sitanim = true;
    player.transform().setRotation(originalRot);
    fire(player, "Sitdown");
    isSit = true;
    isOccupied = true;
}

void ChairSystem::getUp() {
    isSit = false;
    // Player stays set after standing up, so this flag is what ends the glide.
    sitanim = false;
    if (Player) {
        engine::SceneObject& player = *Player;
        player.transform().setPosition(originalPos);
        fire(player, "Getup");
        enable<Character>(player, true);
        enable<engine::CharacterCapsule>(player, true);
        enable<CharacterControllerUser>(player, true);
        stopMotor(player);
    }
    isOccupied = false;
}

void ChairSystem::describe(engine::FieldWriter& out) const {
    out.text("Player", Player ? Player->path() : "");
    out.vector("originalPos", originalPos);
    out.vector("newPos", newPos);
    out.boolean("isSit", isSit);
    out.boolean("sitanim", sitanim);
    out.boolean("isgetup", isgetup);
    out.boolean("isOccupied", isOccupied);
}

} // namespace veradell::game
