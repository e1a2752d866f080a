/*
 * Polls once a frame in one of two states. A free load watches the use button and the distance to
 * the player, then marks itself carried and hands itself to AddObjectHand. A carried load ignores
 * the button and compares the carrier's flags with itself, letting go when they no longer match.
 * Both changes go through carry, which keeps physics, carrier and pose in step.
 */
#include "game/interaction/TwoHandedItem.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameState.h"
#include "game/interaction/PlayerUserActions.h"

namespace veradell::game {

PlayerUserActions* TwoHandedItem::currentPlayer() const {
    return player ? player.get() : GameState::currentPlayerComponent<PlayerUserActions>();
}

void TwoHandedItem::carry(PlayerUserActions* carrier, bool carried) {
    m_carried = carried;
    m_carrier = carried && carrier ? engine::Ref<PlayerUserActions>(*carrier) : engine::Ref<PlayerUserActions>();
    for (auto* collider : object().getComponents<engine::Collider>()) collider->isTrigger = carried;
    if (auto* body = getComponent<engine::RigidBody>()) {
        body->isKinematic = carried;
        // Let go, it falls from rest, not with the speed it had while carried.
        body->setVelocity(engine::Vec3::zero());
        body->setAngularVelocity(engine::Vec3::zero());
    }
    // A null carrier skips the pose alone; the load still gets its physics back.
    if (carrier && carrier->animator) carrier->animator->setBool("GrabItemfront", carried);
}

void TwoHandedItem::onFrame() {
    if (m_carried) {
        PlayerUserActions* carrier = m_carrier.get();
        // Weapon must be this very object, so taking up something else also frees the load.
        const bool held = carrier && carrier->hasWeapon && carrier->isTwohands && carrier->Weapon == &object();
        if (!held) carry(carrier, false);
        return;
    }
    PlayerUserActions* taker = currentPlayer();
    if (!taker || taker->hasWeapon || !PlayerUserActions::usePressed()) return;
    const engine::Vec3 between = transform().position() - taker->transform().position();
    // Height counts too: 2 across and 1 up is about 2.24, beyond the default 2.2.
    if (between.length() > reach) return;
    carry(taker, true);
    taker->AddObjectHand(object(), localPosition, engine::Quat::euler(localRotation));
}

void TwoHandedItem::describe(engine::FieldWriter& out) const { out.boolean("isCarried", m_carried); }

} // namespace veradell::game
