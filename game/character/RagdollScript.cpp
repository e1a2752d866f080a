/*
 * Space makes the body limp in one of two ways. With a positive getUpAfter and a RagdollHelper,
 * the helper runs the ragdoll and a routine ends it after the delay; otherwise the rigid bodies
 * are released and the controller is switched off for good.
 */
#include "game/character/RagdollScript.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/character/RagdollHelper.h"

namespace veradell::game {

namespace {

engine::Transform* hipsOf(const engine::Component& self) {
    const auto* anim = self.getComponent<engine::AnimationController>();
    return anim ? anim->boneTransform(engine::HumanBone::Hips) : nullptr;
}

} // namespace

void RagdollScript::onStart() {
    setKinematic(true);
    // Kept in the hips' axes, so isFaceUp can turn it back to world space and see where the front
    // points, however the bone itself is oriented.
    if (const engine::Transform* hips = hipsOf(*this))
        m_hipsFront = hips->inverseTransformDirection(transform().forward());
}

void RagdollScript::onFrame() {
    if (!engine::Input::getKeyDown(engine::Key::Space)) return;
    auto* helper = getComponent<RagdollHelper>();
    if (getUpAfter > 0.0f && helper) {
        if (helper->state != RagdollHelper::RagdollState::animated) return;
        helper->setRagdolled(true);
        startRoutine(getUp());
        return;
    }
    setKinematic(false);
    if (auto* anim = getComponent<engine::AnimationController>()) anim->setEnabled(false);
}

bool RagdollScript::isFaceUp() const {
    const engine::Transform* hips = hipsOf(*this);
    return hips && hips->transformDirection(m_hipsFront).y > 0.0f;
}

engine::Routine RagdollScript::getUp() {
    co_await engine::wait::seconds(getUpAfter);
    auto* helper = getComponent<RagdollHelper>();
    if (!helper) co_return;
    // The side is judged before setRagdolled(false), because ending the ragdoll moves and turns
    // the root.
    if (auto* anim = getComponent<engine::AnimationController>())
        anim->setTrigger(isFaceUp() ? "GetUpBack" : "GetUpFront");
    helper->setRagdolled(false);
}

void RagdollScript::setKinematic(bool value) {
    for (auto* body : object().getComponentsInChildren<engine::RigidBody>(true)) body->isKinematic = value;
}

} // namespace veradell::game
