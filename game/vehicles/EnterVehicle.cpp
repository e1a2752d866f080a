/*
 * Getting in happens in the trigger callback and getting out in the frame callback, with inVehicle
 * deciding which of the two may act. The player is switched off and attached to the car for the
 * ride, then switched on and detached.
 */
#include "game/vehicles/EnterVehicle.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/CarUserControl.h"
#include "engine/physics/Collider.h"

namespace veradell::game {
namespace {

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

} // namespace

void EnterVehicle::onStart() {
    vehicleScript = getComponent<engine::CarUserControl>();
    player = world().findWithTag("Player");
    setActive(guiObj, false);
}

void EnterVehicle::onTriggerStay(engine::Collider& other) {
    if (other.object().tag() != "Player" || inVehicle) return;
    setActive(guiObj, true);
    // E counts while held, so a player who walks in with it down gets in without a new press.
    if (!engine::Input::getKey(engine::Key::E) || !player) return;
    // Hidden here because the inVehicle test above keeps later calls from reaching the prompt.
    setActive(guiObj, false);
    player->transform().setParent(&transform());
    if (vehicleScript) vehicleScript->setEnabled(true);
    player->setActive(false);
    inVehicle = true;
}

void EnterVehicle::onTriggerExit(engine::Collider& other) {
    if (other.object().tag() == "Player") setActive(guiObj, false);
}

void EnterVehicle::onFrame() {
    if (!inVehicle || !engine::Input::getKey(engine::Key::F)) return;
    if (vehicleScript) vehicleScript->setEnabled(false);
    if (player) {
        player->setActive(true);
        player->transform().setParent(nullptr);
    }
    inVehicle = false;
}

void EnterVehicle::describe(engine::FieldWriter& out) const { out.boolean("inVehicle", inVehicle); }

} // namespace veradell::game
