/*
 * Each entry by the player flips estado, and camarServicio, if set, follows its new value.
 */
#include "game/vehicles/Futbol.h"

#include "engine/physics/Collider.h"

namespace veradell::game {

void Futbol::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() != "Player") return;
    if (camarServicio) camarServicio->setActive(!estado);
    estado = !estado;
}

} // namespace veradell::game
