#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace engine {
class CarController;
class CarEngineSound;
class CarUserControl;
} // namespace engine

namespace veradell::game {
class MenuGame;
}

namespace EnterExit {

// Getting into and out of a parked car. On the car, with a trigger volume
// around it: the player standing in it gets in with F, the "Talk" button,
// the use button of a pad or the touch controls, or the on-screen enter
// button, which hides the player, its camera and interface and hands the
// car's kit (user control, controller, engine sound) the driving. After
// Timetoinsure seconds F, Escape, the use button or the on-screen button
// gets the player out beside the car (at the SpawnPoint child) with the
// camera, interface and controls given back, whichever way they left. While
// driving, L switches the headlights and C the inside and outside cameras.
class EnterExitSingle : public engine::ComponentOf<EnterExitSingle> {
public:
    // Before the menu, which opens the pause on the same Escape that gets the
    // driver out: the interface comes back first and the pause then covers it.
    static constexpr int kExecutionOrder = -1;

    engine::Ref<engine::SceneObject> Auto;
    engine::Ref<engine::CarUserControl> Script;
    engine::Ref<engine::CarController> AutoScript;
    engine::Ref<engine::CarEngineSound> AutoScriptSound;
    engine::Ref<engine::SceneObject> CammaraAuto;
    engine::Ref<engine::SceneObject> CammaraAutoOutside;
    engine::Ref<engine::SceneObject> UIMobil;
    engine::Ref<engine::SceneObject> GUIPrincipal;
    engine::Ref<engine::SceneObject> UIMobilPrincipal;
    engine::Ref<engine::SceneObject> GUIPrincipalThirdPerson;
    engine::Ref<engine::SceneObject> CamaraThirdPerson;
    engine::Ref<engine::SceneObject> LucesAuto;
    engine::Ref<veradell::game::MenuGame> menu;
    std::string playertagname = "Player";
    float Timetoinsure = 1.0f;
    bool firetag = false;
    engine::Ref<engine::SceneObject> Human;
    bool isinvehicle = false;
    bool entrar = false;
    bool salirmovil = false;

    void entrarMovil() { entrar = true; }
    void salirMovil() { salirmovil = true; }
    void LucesMovil();
    void CamaraMovil();

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void Entering();
    void Exiting();
    void Luces();
    void Camara();
    engine::Routine Waiting();
    bool enterAsked() const;
    bool useButtonPressed() const;
    bool thirdPersonPlay() const;
    void putHumanAtSpawnPoint();
};

} // namespace EnterExit
