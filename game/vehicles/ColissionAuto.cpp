#include "game/vehicles/ColissionAuto.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/kits/CarController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/CarMiniGame.h"

namespace veradell::game {
namespace {

bool named(engine::SceneObject* object) { return object && object->name() == "Auto"; }

// The object named "Auto" on the other side: the collider's own object, the
// body it belongs to or the root of its hierarchy.
engine::SceneObject* autoOf(const engine::Contact& contact) {
    engine::SceneObject* hit = contact.otherObject();
    if (named(hit)) return hit;
    engine::RigidBody* body = contact.collider ? contact.collider->attachedRigidBody() : nullptr;
    if (body && named(&body->object())) return &body->object();
    return named(contact.otherRoot) ? contact.otherRoot : nullptr;
}

} // namespace

void ColissionAuto::onCollision(const engine::Contact& contact) {
    engine::SceneObject* target = autoOf(contact);
    if (!target) return;
    if (target->getComponent<engine::CarController>()) {
        if (script && script->car.get() == target) script->RestartMinigameAction();
        return;
    }
    world().destroy(*target);
}

} // namespace veradell::game
