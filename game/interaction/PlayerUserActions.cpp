/*
 * Handles one carried item: noticing it, taking it in hand, using it and putting it down. The
 * trigger callbacks record what is near, and onFrame reads the two buttons against that state.
 * Weapon means the item within reach until hasWeapon is set and the held item after that, so the
 * callbacks leave it alone while something is carried. The action button switches a lamp or swings
 * other items; the use button picks up or drops. isAttacking holds off a second swing and a drop
 * until the Attacking routine clears it.
 */
#include "game/interaction/PlayerUserActions.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/Tween.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "game/core/GameState.h"
#include "game/input/InputController.h"
#include "game/interaction/LivingNpc.h"
#include "game/interaction/WaypointInteraction.h"
#include "game/interaction/Weapon.h"

namespace veradell::game {
namespace {

using Kind = ::veradell::game::Weapon::WeaponType;

// The lamp switch sound: the stretch for switching on, and for switching off.
constexpr float kLampOnFrom = 0.6f;
constexpr float kLampOnTo = 0.8f;
constexpr float kLampOffFrom = 1.2f;
constexpr float kLampOffTo = 1.4f;
constexpr float kLampVolume = 0.8f;

::veradell::game::Weapon* weaponOf(const engine::Ref<engine::SceneObject>& item) {
    return item ? item->getComponent<::veradell::game::Weapon>() : nullptr;
}

// A Cosmetic item's box collider on a child; the child that lets the player
// notice the item is not it.
engine::BoxCollider* cosmeticBox(engine::SceneObject& item) {
    for (engine::Transform* child : item.transform().children()) {
        if (child->object().compareTag(PlayerUserActions::sweapon)) continue;
        if (auto* box = child->object().getComponent<engine::BoxCollider>()) return box;
    }
    return nullptr;
}

// Solid and falling while it lies around, a kinematic trigger while held. A
// dropped item falls from rest: the speed its body had while it was carried
// is not the hand's.
void holdPhysically(engine::SceneObject& item, bool held) {
    if (auto* capsule = item.getComponent<engine::CapsuleCollider>()) capsule->isTrigger = held;
    auto* body = item.getComponent<engine::RigidBody>();
    if (!body) return;
    body->isKinematic = held;
    if (held) return;
    body->setVelocity(engine::Vec3::zero());
    body->setAngularVelocity(engine::Vec3::zero());
}

} // namespace

bool PlayerUserActions::actionPressed() {
    const auto& input = InputController::Instance();
    return engine::Input::getKeyDown(engine::Key::E) || engine::VirtualInput::getButtonUp(attack) ||
           (input && input->RightTrigger);
}

bool PlayerUserActions::usePressed() {
    const auto& input = InputController::Instance();
    // Where releasing F also releases the Talk button, the key would act twice without this test:
    // pick up on the way down and drop on the way up.
    const bool talkReleased = engine::VirtualInput::getButtonUp(talk) && !engine::Input::getKeyUp(engine::Key::F);
    return engine::Input::getKeyDown(engine::Key::F) || talkReleased || (input && input->action2);
}

void PlayerUserActions::onFrame() {
    // When the action button did something, the use button is not read in that frame. With empty
    // hands or in mid-swing actionButton returns false, so a use press still counts.
    if (actionPressed() && actionButton()) return;
    if (usePressed()) useButton();
}

bool PlayerUserActions::actionButton() {
    if (!hasWeapon) return false;
    if (isLamp) {
        switchLamp();
        return true;
    }
    if (isAttacking) return false;
    swing();
    return true;
}

void PlayerUserActions::switchLamp() {
    const auto& hub = GameState::Instance();
    const engine::Vec3 at = transform().position();
    if (isLightOn) {
        if (hub) hub->CreateSoundRange(audiolantern, at, kLampVolume, kLampOffFrom, kLampOffTo);
        isLightOn = false;
    } else {
        isLightOn = true;
        if (hub) hub->CreateSoundRange(audiolantern, at, kLampVolume, kLampOnFrom, kLampOnTo);
    }
    if (templamp) templamp->setActive(isLightOn);
    if (Weapon)
        if (auto* light = Weapon->getComponentInChildren<engine::Light>(true)) light->setEnabled(isLightOn);
}

void PlayerUserActions::swing() {
    // The carrying bools go off for the swing. isUmbrella itself stays set, since it tells
    // Attacking which bool to set again.
    if (isUmbrella) setBool(animUmbrella, false);
    setBool("GrabSingleItem", false);
    if (animator) animator->setTrigger("Punch");
    isAttacking = true;
    if (auto* weapon = weaponOf(Weapon)) weapon->isAttacking = true;
    startRoutine(Attacking());
}

engine::Routine PlayerUserActions::Attacking() {
    co_await engine::wait::seconds(kSwingSeconds);
    isAttacking = false;
    // useButton refuses to drop while isAttacking is set, so a use press can't put the item down
    // before its own flag is cleared here.
    if (auto* weapon = weaponOf(Weapon)) weapon->isAttacking = false;
    if (isUmbrella)
        setBool(animUmbrella, true);
    else
        setBool("GrabSingleItem", true);
}

void PlayerUserActions::useButton() {
    if (hasWeapon) {
        // Near a door or someone living the same button opens or talks.
        if (!isAttacking && !isNPCNear && !isDoorNear) drop();
        // Returns even when the drop was refused, so a press with full hands never goes on to pick
        // something up.
        return;
    }
    if (isNearWeapon) pickUp();
}

void PlayerUserActions::drop() {
    engine::SceneObject* item = Weapon.get();
    if (isTwohands) {
        // AddObjectHand changed neither the item's colliders and body nor the animator's bools, so
        // none of that is undone here.
        hasWeapon = false;
        isTwohands = false;
        if (item) item->transform().setParent(nullptr);
    } else {
        setBool("GrabSingleItem", false);
        if (item) {
            holdPhysically(*item, false);
            item->transform().setParent(nullptr);
        }
        // Weapon itself is kept, so the next stay report, which sets this flag again, is enough to
        // let the same item be picked up once more.
        isNearWeapon = false;
        hasWeapon = false;
        auto* weapon = weaponOf(Weapon);
        if (item && weapon && weapon->weaponType == Kind::Cosmetic)
            if (auto* box = cosmeticBox(*item)) box->isTrigger = false;
        if (isLamp) {
            setBool(lamp, false);
            templamp = nullptr;
            isLamp = false;
        }
        if (isUmbrella) {
            isUmbrella = false;
            setBool(animUmbrella, false);
        }
    }
    // Comes last because both branches detach the item first. A weapon found through Weapon means
    // that item is set too.
    if (auto* weapon = weaponOf(Weapon); weapon && weapon->itemCollection)
        item->transform().setParent(&weapon->itemCollection->transform());
}

void PlayerUserActions::pickUp() {
    engine::SceneObject* item = Weapon.get();
    // Checked before anything changes, so a press without an item or a hand leaves the state as it
    // was.
    if (!item || !hand) return;
    auto* weapon = weaponOf(Weapon);
    if (weapon) {
        switch (weapon->weaponType) {
        case Kind::Cosmetic:
            holdPhysically(*item, true);
            // holdPhysically reaches just the capsule on the item itself, so the box on the child
            // is switched separately, here and in drop.
            if (auto* box = cosmeticBox(*item)) box->isTrigger = true;
            setBool(animUmbrella, true);
            isUmbrella = true;
            break;
        case Kind::Lamp: {
            isLamp = true;
            setBool(lamp, true);
            engine::Transform* light = item->transform().find("LinternaGlass/Light");
            templamp = light ? &light->object() : nullptr;
            holdPhysically(*item, true);
            break;
        }
        case Kind::Weapon:
        case Kind::Knife: holdPhysically(*item, true); break;
        }
        if (weapon->particleSystem) weapon->particleSystem->setActive(true);
    }
    if (animator) animator->play("Grounded");
    setBool("GrabSingleItem", true);

    engine::Transform& grip = hand->transform();
    item->transform().setParent(&grip);
    engine::Tween::moveLocal(item->transform(), grip.localPosition(), 0.0f);
    // weaponRotation is a turn relative to the grip; an item without a Weapon component takes the
    // grip's own rotation.
    const engine::Quat turn = weapon ? weapon->weaponRotation : engine::Quat::identity();
    item->transform().setRotation(grip.rotation() * turn);

    isNearWeapon = false;
    hasWeapon = true;
    if (const auto& hub = GameState::Instance())
        hub->CreateSound(audiopickup, transform().position(), 90.0f, 110.0f, 1.0f, 20.0f);
}

// Puts an item into the hands directly, without a trigger or button. With a hand set, position and
// rotation are relative to it. isTwohands makes the next drop take its short branch.
void PlayerUserActions::AddObjectHand(engine::SceneObject& item, engine::Vec3 position, engine::Quat rotation) {
    hasWeapon = true;
    Weapon = item;
    if (hand) item.transform().setParent(&hand->transform());
    engine::Tween::rotateLocal(item.transform(), rotation.eulerAngles(), 0.0f);
    engine::Tween::moveLocal(item.transform(), position, 0.0f);
    isTwohands = true;
}

void PlayerUserActions::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& object = other.object();
    if (object.compareTag(sweapon)) {
        if (hasWeapon) return;
        pointMarker(other, {0.0f, 1.0f, 0.0f}, WaypointInteraction::kPictureUse);
        // The trigger is taken to sit on a child, so its parent is the item to carry; a trigger
        // without a parent is the item itself.
        engine::Transform* parent = object.transform().parent();
        Weapon = parent ? parent->object() : object;
        isNearWeapon = true;
    } else if (object.compareTag(sdoor)) {
        isDoorNear = true;
    } else if (object.compareTag(snpc) && isLivingNpc(object)) {
        isNPCNear = true;
        pointMarker(other, {0.0f, 3.0f, 0.0f}, WaypointInteraction::kPictureTalk);
    }
}

void PlayerUserActions::onTriggerStay(engine::Collider& other) {
    engine::SceneObject& object = other.object();
    if (object.compareTag(sweapon)) {
        isNearWeapon = true;
        WaypointInteraction* pointer = marker();
        // Takes the marker off an item now held; comparing targets spares a marker that points at
        // a person.
        if (hasWeapon && pointer && pointer->target == &other.transform()) clearMarker();
    } else if (object.compareTag(sdoor)) {
        isDoorNear = true;
    } else if (object.compareTag(snpc) && isLivingNpc(object)) {
        isNPCNear = true;
        if (WaypointInteraction* pointer = marker()) {
            // Set again on each stay report, because the exit of any other collider clears the
            // marker while this person is still near.
            pointer->target = other.transform();
            pointer->setEnabled(true);
        }
    }
}

void PlayerUserActions::onTriggerExit(engine::Collider& other) {
    engine::SceneObject& object = other.object();
    if (object.compareTag(sweapon)) {
        isNearWeapon = false;
        if (!hasWeapon) Weapon = nullptr;
    } else if (object.compareTag(sdoor)) {
        isDoorNear = false;
    } else if (object.compareTag(snpc)) {
        // No isLivingNpc test here: someone knocked down inside the trigger must still clear the
        // flag on leaving.
        isNPCNear = false;
    }
    clearMarker();
}

void PlayerUserActions::setBool(std::string_view name, bool value) {
    if (animator) animator->setBool(name, value);
}

WaypointInteraction* PlayerUserActions::marker() const {
    const auto& hub = GameState::Instance();
    return hub ? hub->WaypointInteraction.get() : nullptr;
}

void PlayerUserActions::pointMarker(engine::Collider& at, engine::Vec3 offset, int picture) {
    WaypointInteraction* pointer = marker();
    if (!pointer) return;
    pointer->target = at.transform();
    pointer->offset = offset;
    pointer->setPicture(picture);
    pointer->setEnabled(true);
}

void PlayerUserActions::clearMarker() {
    WaypointInteraction* pointer = marker();
    if (!pointer) return;
    pointer->target = nullptr;
    pointer->setEnabled(false);
}

void PlayerUserActions::describe(engine::FieldWriter& out) const {
    out.text("Weapon", Weapon ? Weapon->path() : std::string());
    out.text("hand", hand ? hand->path() : std::string());
    out.boolean("isNearWeapon", isNearWeapon);
    out.boolean("hasWeapon", hasWeapon);
    out.boolean("isAttacking", isAttacking);
    out.boolean("isLamp", isLamp);
    out.boolean("isUmbrella", isUmbrella);
    out.boolean("isDoorNear", isDoorNear);
    out.boolean("isNPCNear", isNPCNear);
    out.boolean("isLightOn", isLightOn);
    out.boolean("isTwohands", isTwohands);
    out.text("templamp", templamp ? templamp->path() : std::string());
}

} // namespace veradell::game
