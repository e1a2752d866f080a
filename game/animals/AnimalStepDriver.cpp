/*
 * Forwards each physics step to UpdateActionManual, but not before the controller has started,
 * since its onStart fills the references.
 */
#include "game/animals/AnimalStepDriver.h"

#include "game/animals/AnimalController.h"

namespace veradell::game {

void AnimalStepDriver::onStart() {
    if (!animal) animal = getComponent<AnimalController>();
}

void AnimalStepDriver::onPhysicsStep() {
    if (animal && animal->hasStarted()) animal->UpdateActionManual();
}

} // namespace veradell::game
