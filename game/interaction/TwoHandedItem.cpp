#include "game/interaction/TwoHandedItem.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameState.h"
#include "game/interaction/PlayerUserActions.h"

namespace veradell::game {

void TwoHandedItem::onStart() {
    if (player) return;
    if (const auto& hub = GameState::Instance(); hub && hub->CurrentPlayer)
        player = hub->CurrentPlayer->getComponent<PlayerUserActions>();
}

bool TwoHandedItem::heldByPlayer() const {
    return player && player->hasWeapon && player->isTwohands && player->Weapon == &object();
}

void TwoHandedItem::carry(bool carried) {
    m_carried = carried;
    for (auto* collider : object().getComponents<engine::Collider>()) collider->isTrigger = carried;
    if (auto* body = getComponent<engine::RigidBody>()) {
        body->isKinematic = carried;
        // Let go, it falls from rest, not with the speed it had while carried.
        body->setVelocity(engine::Vec3::zero());
        body->setAngularVelocity(engine::Vec3::zero());
    }
    if (player && player->animator) player->animator->setBool("GrabItemfront", carried);
}

void TwoHandedItem::onFrame() {
    if (!player) return;
    if (m_carried) {
        if (!heldByPlayer()) carry(false);
        return;
    }
    if (player->hasWeapon || !PlayerUserActions::usePressed()) return;
    const engine::Vec3 between = transform().position() - player->transform().position();
    if (between.length() > reach) return;
    carry(true);
    player->AddObjectHand(object(), localPosition, engine::Quat::euler(localRotation));
}

void TwoHandedItem::describe(engine::FieldWriter& out) const { out.boolean("isCarried", m_carried); }

} // namespace veradell::game
