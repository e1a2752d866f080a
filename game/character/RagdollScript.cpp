#include "game/character/RagdollScript.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"

namespace veradell::game {

void RagdollScript::onStart() { setKinematic(true); }

void RagdollScript::onFrame() {
    if (!engine::Input::getKeyDown(engine::Key::Space)) return;
    setKinematic(false);
    if (auto* anim = getComponent<engine::AnimationController>()) anim->setEnabled(false);
}

void RagdollScript::setKinematic(bool value) {
    for (auto* body : object().getComponentsInChildren<engine::RigidBody>(true)) body->isKinematic = value;
}

} // namespace veradell::game
