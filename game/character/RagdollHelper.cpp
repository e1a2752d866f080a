/*
 * Switches a body between animation and physics, and blends it back when it gets up. Starting the
 * ragdoll enables the bones' physics and stops the animator; ending it stores the fallen pose and
 * restarts the animator. After each later frame the root is aligned for a short while, then the
 * bones are blended from the stored pose to the animated one. Once the blend is over, the bones
 * leave physics again.
 */
#include "game/character/RagdollHelper.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/HierarchyWalk.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

#include <limits>

namespace veradell::game {

using engine::HumanBone;
using engine::Quat;
using engine::Vec3;

namespace {

const char* stateName(RagdollHelper::RagdollState state) {
    switch (state) {
    case RagdollHelper::RagdollState::animated: return "animated";
    case RagdollHelper::RagdollState::ragdolled: return "ragdolled";
    case RagdollHelper::RagdollState::blendToAnim: return "blendToAnim";
    }
    return "animated";
}

// Below this the blend counts as done, so float noise in the game time
// does not keep the last frame of the blend from finishing it.
constexpr float kBlendDone = 1e-4f;

Vec3 horizontalDirection(Vec3 v) {
    v.y = 0.0f;
    return v.normalized();
}

} // namespace

void RagdollHelper::setRagdolled(bool value) {
    // Each request acts in one state alone: asking for a ragdoll during the blend does nothing,
    // and neither does ending one that is not running.
    if (value && state == RagdollState::animated) startRagdoll();
    if (!value && state == RagdollState::ragdolled) endRagdoll();
}

void RagdollHelper::startRagdoll() {
    // The bones are out of physics while animated, so their bodies, colliders and joints must come
    // back before they can fall.
    setBonesInPhysics(true);
    setKinematic(false);
    if (anim) anim->setEnabled(false);
    state = RagdollState::ragdolled;
}

void RagdollHelper::endRagdoll() {
    setKinematic(true);
    ragdollingEndTime = engine::Time::sinceStart();
    if (anim) anim->setEnabled(true);
    state = RagdollState::blendToAnim;
    // The fallen pose is kept in world space, so moving the root later does not change the pose
    // the blend starts from.
    for (BodyPart& part : bodyParts) {
        if (!part.transform) continue;
        part.storedPosition = part.transform->position();
        part.storedRotation = part.transform->rotation();
    }
    // The toes' midpoint and the head give the direction the body lay in, which alignRoot needs
    // after the animator has moved the bones.
    ragdolledFeetPosition = (bonePosition(HumanBone::LeftToes) + bonePosition(HumanBone::RightToes)) * 0.5f;
    ragdolledHeadPosition = bonePosition(HumanBone::Head);
    ragdolledHipPosition = bonePosition(HumanBone::Hips);
}

void RagdollHelper::setKinematic(bool newValue) {
    for (auto* body : object().getComponentsInChildren<engine::RigidBody>(true)) body->isKinematic = newValue;
}

void RagdollHelper::setBonesInPhysics(bool on) {
    // The list holds references, and a part that is gone is skipped.
    for (const engine::Ref<engine::Component>& part : m_bonePhysics)
        if (part) part->setEnabled(on);
}

void RagdollHelper::hideBones(bool action) {
    auto colliders = object().getComponentsInChildren<engine::Collider>(true);
    // Starts at 1, so the first collider found keeps its setting.
    for (std::size_t i = 1; i < colliders.size(); ++i) colliders[i]->isTrigger = action;
}

// 1 is the fallen pose and 0 the animated one. With a transition of 0.1 s and a blend of 0.5 s,
// 0.35 s after the end gives 1 - 0.25 / 0.5 = 0.5. A blend time of zero ends the blend at once and
// avoids the division.
float RagdollHelper::blendAmount(float now) const {
    if (ragdollToMecanimBlendTime <= 0.0f) return 0.0f;
    return engine::math::clamp01(1.0f -
                                 (now - ragdollingEndTime - mecanimToGetUpTransitionTime) / ragdollToMecanimBlendTime);
}

void RagdollHelper::onStart() {
    setKinematic(true);
    std::vector<engine::SceneObject*> objects;
    engine::detail::collectPreOrder(object(), objects, false);
    // Cleared first, so that running this again does not list a bone twice.
    bodyParts.clear();
    for (engine::SceneObject* each : objects) bodyParts.push_back({&each->transform(), Vec3(), Quat::identity()});
    anim = getComponent<engine::AnimationController>();
    takeBonesOutOfPhysics();
}

// At creation, before the bones' own components are enabled, so that a body
// coming into the scene never adds them only to take them out again; and at
// start, for bones built since.
void RagdollHelper::onCreate() { takeBonesOutOfPhysics(); }

void RagdollHelper::takeBonesOutOfPhysics() {
    m_bonePhysics.clear();
    for (engine::RigidBody* body : object().getComponentsInChildren<engine::RigidBody>(true)) {
        // The root's own body stays in physics; only bodies below it are switched with the
        // ragdoll.
        if (&body->object() == &object()) continue;
        m_bonePhysics.emplace_back(body);
        // Only objects that carry a rigid body are covered; a collider on a child without one
        // stays as it is.
        for (engine::Collider* collider : body->object().getComponents<engine::Collider>())
            m_bonePhysics.emplace_back(collider);
        for (engine::CharacterJoint* joint : body->object().getComponents<engine::CharacterJoint>())
            m_bonePhysics.emplace_back(joint);
    }
    setBonesInPhysics(false);
}

void RagdollHelper::onAfterFrame() {
    if (state != RagdollState::blendToAnim) return;
    const float now = engine::Time::sinceStart();
    // During this time a positive blend time keeps the amount at 1, so the bones hold the fallen
    // pose while the root moves under them.
    if (now <= ragdollingEndTime + mecanimToGetUpTransitionTime) alignRoot();
    const float amount = blendAmount(now);
    blendBones(amount);
    if (amount > 0.0f) return;
    state = RagdollState::animated;
    // The bones stay in physics, kinematic, through the whole blend and leave it here.
    setBonesInPhysics(false);
}

// Puts the root where the animated hips meet the ragdoll's hips, on the
// ground below, turned so the animated body points where the ragdoll lay.
void RagdollHelper::alignRoot() {
    engine::Transform& root = transform();
    // Animated hips at x = 2 and fallen hips at x = 5 move the root by 3. The height from this sum
    // serves only as the start of the ground ray.
    Vec3 position = root.position() + (ragdolledHipPosition - bonePosition(HumanBone::Hips));
    position.y = groundHeightBelow(position);
    root.setPosition(position);

    // Both directions are flattened, so a raised head or a sloping body does not tilt the root.
    const Vec3 ragdolledDirection = horizontalDirection(ragdolledHeadPosition - ragdolledFeetPosition);
    const Vec3 feet = (bonePosition(HumanBone::LeftFoot) + bonePosition(HumanBone::RightFoot)) * 0.5f;
    const Vec3 animatedDirection = horizontalDirection(bonePosition(HumanBone::Head) - feet);
    root.setRotation(root.rotation() * Quat::fromToRotation(animatedDirection, ragdolledDirection));
}

// The highest ground under the point that is not part of this body; 0 with none.
float RagdollHelper::groundHeightBelow(Vec3 point) const {
    // Minus infinity marks that nothing was found, so ground at a negative height still counts.
    float height = -std::numeric_limits<float>::infinity();
    for (const engine::RaycastHit& hit :
         engine::Physics::raycastAll(point, Vec3::down(), engine::Physics::kInfinity, engine::Layers::kAllLayers)) {
        const engine::Transform* other = hit.transform();
        // The ray starts inside the body, whose own bones would otherwise pass for ground.
        if (!other || other == &transform() || other->isChildOf(transform())) continue;
        if (hit.point.y > height) height = hit.point.y;
    }
    return height == -std::numeric_limits<float>::infinity() ? 0.0f : height;
}

void RagdollHelper::blendBones(float amount) {
    const engine::Transform* hips = anim ? anim->boneTransform(HumanBone::Hips) : nullptr;
    for (BodyPart& part : bodyParts) {
        engine::Transform* t = part.transform.get();
        // The root is placed by alignRoot and must not be pulled back to its stored pose.
        if (!t || t == &transform()) continue;
        // Only the hips blend their position; the other bones just turn, which keeps the distances
        // between joints. Hips animated at height 1.0 and stored at 0.2 stand at 0.6 when the
        // amount is 0.5.
        if (t == hips) {
            const Vec3 animated = t->position();
            t->setPosition(animated + (part.storedPosition - animated) * amount);
        }
        t->setRotation(Quat::slerp(t->rotation(), part.storedRotation, amount));
    }
}

Vec3 RagdollHelper::bonePosition(HumanBone bone) const {
    const engine::Transform* t = anim ? anim->boneTransform(bone) : nullptr;
    // Without an animator or the bone asked for, the root's position stands in, so callers need no
    // null test.
    return t ? t->position() : transform().position();
}

void RagdollHelper::describe(engine::FieldWriter& out) const {
    out.text("state", stateName(state));
    out.number("ragdollingEndTime", ragdollingEndTime);
}

} // namespace veradell::game
