/*
 * Watches the object's height after each frame and remembers its last grounded position, to which
 * it returns the object after a fall. The height test comes first and returns, so a place below
 * the limit is never remembered, even with ground there.
 */
#include "game/character/FallGuard.h"

#include "engine/core/Log.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/character/Character.h"

namespace veradell::game {

void FallGuard::onStart() { lastSafePosition = transform().position(); }

void FallGuard::onAfterFrame() {
    const engine::Vec3 position = transform().position();
    if (position.y < killHeight) {
        putBack();
        return;
    }
    const auto* capsule = object().getComponent<engine::CharacterCapsule>();
    // In the air the older position stays.
    if (capsule && capsule->enabled() && capsule->isGrounded()) lastSafePosition = position;
}

void FallGuard::putBack() {
    engine::Log::info(object().name() + " fell out of the world and is put back where it last stood", &object());
    transform().setPosition(lastSafePosition);
    if (auto* motor = object().getComponent<Character>()) {
        motor->currentVerticalSpeed = 0.0f;
        motor->currentHorizontalSpeed = 0.0f;
    }
}

} // namespace veradell::game
