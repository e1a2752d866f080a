#include "game/vehicles/ColissionAuto.h"

#include "engine/core/World.h"
#include "engine/core/SceneObject.h"
#include "engine/kits/CarController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "game/vehicles/CarMiniGame.h"

namespace veradell::game {
namespace {

// The object named "Auto" on the other side: the collider's own object or its root.
engine::SceneObject* autoOf(const engine::Contact& contact) {
    engine::SceneObject* hit = contact.otherObject();
    if (hit && hit->name() == "Auto") return hit;
    if (contact.otherRoot && contact.otherRoot->name() == "Auto") return contact.otherRoot;
    return nullptr;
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
