/*
 * Registers the joint with the physics scene while it is enabled and asks the scene whether the
 * connection exists.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

bool CharacterJoint::isConnected() const {
    auto* system = world().findSystem<PhysicsSystem>();
    if (!system) return false;
    // The refresh comes first, so the answer is not taken from the scene's state before it.
    system->scene().refresh();
    return system->scene().jointConnected(*this);
}

void CharacterJoint::onEnable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().addJoint(*this);
}

void CharacterJoint::onDisable() {
    if (auto* system = world().findSystem<PhysicsSystem>()) system->scene().removeJoint(*this);
}

} // namespace engine
