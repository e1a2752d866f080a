/*
 * Swaps the player between walking and driving by switching scene objects and components on and
 * off. The trigger callbacks note who stands at the car in firetag and Human, and each frame then
 * looks for a request to get in, get out, switch the lights or change the camera. isinvehicle
 * divides the two halves: getting in needs it false, the other keys need it true, and it turns
 * true only once Waiting has run out. The on-screen buttons set entrar and salirmovil, which stay
 * set until the matching step acts on them.
 */
#include "game/vehicles/EnterExitSingle.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/CarController.h"
#include "engine/kits/CarEngineSound.h"
#include "engine/kits/CarUserControl.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "game/input/CharacterControllerUser.h"
#include "game/input/InputController.h"
#include "game/input/InteractPress.h"
#include "game/menu/MenuGame.h"
#include "game/vehicles/SpawnPoint.h"

namespace EnterExit {
namespace {

using engine::Key;

// An empty reference is skipped, so a car may go without some of the cameras or interfaces.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

template <class T>
void enable(const engine::Ref<T>& component, bool enabled) {
    if (component) component->setEnabled(enabled);
}

void setDriverEnabled(engine::SceneObject& human, bool enabled) {
    if (auto* driver = human.getComponent<veradell::game::CharacterControllerUser>()) driver->setEnabled(enabled);
}

void toggle(const engine::Ref<engine::SceneObject>& object) {
    if (object) object->setActive(!object->activeSelf());
}

} // namespace

// With Auto set, its components replace whatever Script, AutoScript and AutoScriptSound held;
// without it they keep their assigned values.
void EnterExitSingle::onStart() {
    isinvehicle = false;
    if (!Auto) return;
    Script = Auto->getComponent<engine::CarUserControl>();
    AutoScript = Auto->getComponent<engine::CarController>();
    AutoScriptSound = Auto->getComponent<engine::CarEngineSound>();
}

// Exiting comes after Entering so that the request that gets the driver out cannot get them in
// again within the same frame.
void EnterExitSingle::onFrame() {
    Entering();
    Exiting();
    Luces();
    Camara();
}

void EnterExitSingle::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() != playertagname) return;
    firetag = true;
    Human = &other.object();
}

void EnterExitSingle::onTriggerExit(engine::Collider& other) {
    if (other.object().tag() != playertagname) return;
    firetag = false;
    Human = nullptr;
}

// The release of the F that got the driver out is no new request to get in.
bool EnterExitSingle::enterAsked() const { return veradell::game::interactTapped() || entrar || useButtonPressed(); }

// The use button of a pad or of the touch controls, which have no F.
bool EnterExitSingle::useButtonPressed() const {
    const auto& state = veradell::game::InputController::Instance();
    return state && state->action3;
}

bool EnterExitSingle::thirdPersonPlay() const { return menu && menu->thidpersongame; }

void EnterExitSingle::Entering() {
    if (!firetag || isinvehicle || !Human) return;
    if (!enterAsked()) return;
    // Exiting asks thirdPersonPlay again to choose what to give back, so the answer must stay the
    // same during the ride.
    if (thirdPersonPlay()) {
        setDriverEnabled(*Human, false);
        setActive(GUIPrincipalThirdPerson, false);
        setActive(CamaraThirdPerson, false);
    } else {
        setActive(GUIPrincipal, false);
        setActive(UIMobilPrincipal, false);
    }
    // Cleared whichever way the player got in, or a tap on the on-screen button would put them
    // back in after the ride.
    entrar = false;
    Human->setActive(false);
    setActive(CammaraAuto, true);
    setActive(UIMobil, true);
    enable(Script, true);
    enable(AutoScript, true);
    enable(AutoScriptSound, true);
    startRoutine(Waiting());
    putHumanAtSpawnPoint();
}

// With the default of 1 second, an F pressed 0.5 seconds after getting in is ignored by Exiting.
engine::Routine EnterExitSingle::Waiting() {
    co_await engine::wait::seconds(Timetoinsure);
    isinvehicle = true;
}

void EnterExitSingle::Exiting() {
    if (!isinvehicle) return;
    const bool asked =
        engine::Input::getKeyDown(Key::F) || salirmovil || engine::Input::getKeyDown(Key::Escape) || useButtonPressed();
    if (!asked) return;
    salirmovil = false;
    // Done while the player is still hidden, so they reappear where the car is now, not where they
    // got in.
    putHumanAtSpawnPoint();
    setActive(UIMobil, false);
    // C may have left either camera on, so both go off.
    setActive(CammaraAuto, false);
    setActive(CammaraAutoOutside, false);
    enable(Script, false);
    enable(AutoScript, false);
    if (AutoScriptSound) {
        AutoScriptSound->stop();
        AutoScriptSound->setEnabled(false);
    }
    // Every way out gives the camera, the interface and the controls back.
    if (thirdPersonPlay()) {
        // Forgets what the car's controls left on the look axes; the mouse
        // still reaches them, which removing them would stop.
        engine::VirtualInput::setAxis("Mouse X", 0.0f);
        engine::VirtualInput::setAxis("Mouse Y", 0.0f);
        setActive(CamaraThirdPerson, true);
        setActive(GUIPrincipalThirdPerson, true);
        if (Human) setDriverEnabled(*Human, true);
    } else {
        setActive(GUIPrincipal, true);
        setActive(UIMobilPrincipal, true);
    }
    if (Human) Human->setActive(true);
    isinvehicle = false;
}

// Without Human, or without a SpawnPoint under the car, nobody is moved.
void EnterExitSingle::putHumanAtSpawnPoint() {
    if (!Human) return;
    engine::SceneObject& car = Auto ? *Auto : object();
    auto* spot = car.getComponentInChildren<veradell::game::SpawnPoint>(true);
    if (!spot) return;
    const engine::Vec3 place = spot->transform().position();
    if (auto* capsule = Human->getComponent<engine::CharacterCapsule>())
        capsule->teleport(place);
    else
        Human->transform().setPosition(place);
}

void EnterExitSingle::Luces() {
    if (isinvehicle && engine::Input::getKeyDown(Key::L)) LucesMovil();
}

void EnterExitSingle::LucesMovil() { toggle(LucesAuto); }

void EnterExitSingle::Camara() {
    if (isinvehicle && engine::Input::getKeyDown(Key::C)) CamaraMovil();
}

// The outside camera takes the state the inside one has now and the inside one the opposite. With
// both off, the inside one comes on.
void EnterExitSingle::CamaraMovil() {
    const bool inside = CammaraAuto && CammaraAuto->activeSelf();
    setActive(CammaraAutoOutside, inside);
    setActive(CammaraAuto, !inside);
}

void EnterExitSingle::describe(engine::FieldWriter& out) const {
    out.boolean("isinvehicle", isinvehicle);
    out.boolean("firetag", firetag);
    out.text("Human", Human ? Human->name() : "");
    out.boolean("entrar", entrar);
    out.boolean("salirmovil", salirmovil);
    out.boolean("lights", LucesAuto && LucesAuto->activeSelf());
    out.boolean("outsideCamera", CammaraAutoOutside && CammaraAutoOutside->activeSelf());
}

} // namespace EnterExit
