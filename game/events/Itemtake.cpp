/*
 * Moves a delivery box from its place in the row into the player's hand, and from there onto a
 * delivery spot. onFrame polls the use input and passes to pickUp; the trigger callback later sets
 * the box down. PlacesEvent grants canTake to one box at a time, while isMoveDevilery is raised at
 * pickup and is what lets a delivery trigger accept the box. Both ends report back to PlacesEvent,
 * which then moves the marker or opens the next box.
 */
#include "game/events/Itemtake.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/FieldWriter.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/character/Character.h"
#include "game/core/GameState.h"
#include "game/events/PlacesEvent.h"
#include "game/input/InputController.h"
#include "game/interaction/PlayerUserActions.h"

namespace veradell::game {
namespace {

// True when F goes down, when the virtual Talk button is released, or while the controller's
// action3 is set. The controller may be absent, so it is checked before its flag is read.
bool usePressed() {
    const auto& input = InputController::Instance();
    return engine::Input::getKeyDown(engine::Key::F) || engine::VirtualInput::getButtonUp("Talk") ||
           (input && input->action3);
}

void setGrab(engine::SceneObject& player, bool held) {
    if (auto* animator = player.getComponentInChildren<engine::AnimationController>(true))
        animator->setBool("GrabItemfront", held);
}

} // namespace

// The boy's pose is the girl's scale: his hand is no hundred times bigger.
engine::Vec3 Itemtake::handPosition(int genere) {
    return genere == static_cast<int>(CharacterGenere::Boy) ? engine::Vec3(0.542f, -0.083f, -0.125f)
                                                            : engine::Vec3(0.368f, -0.066f, -0.084f);
}

// Makes the same test as handPosition, so both halves of the pose belong together; a value other
// than Boy gets the girl's numbers.
engine::Vec3 Itemtake::handRotation(int genere) {
    return genere == static_cast<int>(CharacterGenere::Boy) ? engine::Vec3(72.87f, -4.131f, 14.247f)
                                                            : engine::Vec3(72.539f, -0.21f, 10.482f);
}

// A box without a quest counts as closed, which also guarantees that PlacesEvent can be
// dereferenced in pickUp and onTriggerEnter.
bool Itemtake::questOpen() const { return PlacesEvent && !PlacesEvent->isComplete; }

void Itemtake::onFrame() {
    if (!questOpen() || !canTake || !usePressed()) return;
    pickUp();
}

void Itemtake::pickUp() {
    const auto& hub = GameState::Instance();
    engine::SceneObject* player = hub ? hub->CurrentPlayer.get() : nullptr;
    // Nothing has changed yet at this point, so a press from too far away can simply be repeated
    // closer in.
    if (!player || (transform().position() - player->transform().position()).length() > kReach) return;
    setGrab(*player, true);
    if (auto* box = getComponent<engine::BoxCollider>()) box->isTrigger = true;
    if (auto* capsule = getComponentInChildren<engine::CapsuleCollider>(true)) capsule->setEnabled(false);
    // Without gravity and leftover speed the body does not pull the box away from the hand it is
    // attached to.
    if (auto* body = getComponent<engine::RigidBody>()) {
        body->useGravity = false;
        body->setVelocity(engine::Vec3::zero());
        body->setAngularVelocity(engine::Vec3::zero());
    }
    isMoveDevilery = true;
    const auto* character = player->getComponent<Character>();
    // A player without a Character is given the girl's pose.
    const int genere = static_cast<int>(character ? character->Genere : CharacterGenere::Girl);
    if (auto* actions = player->getComponent<PlayerUserActions>()) {
        actions->AddObjectHand(object(), handPosition(genere), engine::Quat::euler(handRotation(genere)));
        actions->Weapon = object();
    }
    // id_item is also the index of the delivery spot, so box 2 sends the marker to
    // deliver_places[2].
    PlacesEvent->SetNextPlaces(id_item);
}

void Itemtake::onTriggerEnter(engine::Collider& other) {
    if (!questOpen() || !isMoveDevilery || !other.object().compareTag("DeliveryItem")) return;
    const auto& hub = GameState::Instance();
    if (engine::SceneObject* player = hub ? hub->CurrentPlayer.get() : nullptr) {
        setGrab(*player, false);
        if (auto* actions = player->getComponent<PlayerUserActions>()) {
            actions->hasWeapon = false;
            actions->isTwohands = false;
        }
    }
    engine::Transform& spot = other.object().transform();
    // The box leaves the hand before it is placed, and is parented to the spot only once it stands
    // at the spot's position.
    transform().setParent(nullptr);
    // Switching off the spot's collider keeps this spot from accepting another box.
    other.setEnabled(false);
    transform().setPosition(spot.position());
    transform().setParent(&spot);
    transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
    if (auto* box = getComponent<engine::BoxCollider>()) box->isTrigger = false;
    if (auto* body = getComponent<engine::RigidBody>()) body->useGravity = true;
    canTake = false;
    isMoveDevilery = false;
    // Comes last because it may complete the quest, after which questOpen is false.
    PlacesEvent->SetNextBox();
}

void Itemtake::describe(engine::FieldWriter& out) const {
    out.integer("id_item", id_item);
    out.boolean("canTake", canTake);
    out.boolean("isMoveDevilery", isMoveDevilery);
}

} // namespace veradell::game
