/*
 * Trigger callbacks remember the player, and a tap while they stand inside swaps them for the
 * mini-game. What was hidden is left in the mini-game's menu and camaraMenu references.
 */
#include "game/vehicles/TimeTrialStart.h"

#include "engine/core/FieldWriter.h"
#include "engine/physics/Collider.h"
#include "game/input/InteractPress.h"
#include "game/vehicles/CarMiniGame.h"

namespace veradell::game {

void TimeTrialStart::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() != playertagname) return;
    firetag = true;
    Human = &other.object();
}

void TimeTrialStart::onTriggerExit(engine::Collider& other) {
    if (other.object().tag() != playertagname) return;
    firetag = false;
    Human = nullptr;
}

void TimeTrialStart::onFrame() {
    // StartMiniGame hides Human but leaves firetag set, so without the active test a tap during
    // the trial would start it again.
    if (!firetag || !Human || !Human->activeInHierarchy()) return;
    if (interactTapped()) StartMiniGame();
}

void TimeTrialStart::StartMiniGame() {
    if (!miniGame || !Human) return;
    // Both references are handed over before the root is switched on, so the mini-game has them
    // once it is active.
    miniGame->menu = Human;
    miniGame->camaraMenu = CamaraThirdPerson;
    Human->setActive(false);
    if (CamaraThirdPerson) CamaraThirdPerson->setActive(false);
    miniGame->object().setActive(true);
}

void TimeTrialStart::describe(engine::FieldWriter& out) const {
    out.boolean("firetag", firetag);
    out.text("Human", Human ? Human->name() : "");
}

} // namespace veradell::game
