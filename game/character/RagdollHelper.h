#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace veradell::game {

// Switches a humanoid between its animation and a physical ragdoll, and
// blends it back: when the ragdoll ends, the root is moved and turned so the
// animation's first get-up pose lies where the body lay, and the bones fade
// from the ragdoll's last pose into the animation.
class RagdollHelper : public engine::ComponentOf<RagdollHelper> {
public:
    enum class RagdollState { animated = 0, ragdolled = 1, blendToAnim = 2 };

    // The pose of one transform when the ragdoll ended.
    struct BodyPart {
        engine::Ref<engine::Transform> transform;
        engine::Vec3 storedPosition;
        engine::Quat storedRotation;
    };

    RagdollState state = RagdollState::animated;
    float ragdollToMecanimBlendTime = 0.5f;
    float mecanimToGetUpTransitionTime = 0.05f;
    float ragdollingEndTime = -100.0f;
    engine::Vec3 ragdolledHipPosition;
    engine::Vec3 ragdolledHeadPosition;
    engine::Vec3 ragdolledFeetPosition;
    std::vector<BodyPart> bodyParts; // every transform of the body, root first, parents before children
    engine::Ref<engine::AnimationController> anim;

    // True unless animated.
    bool ragdolled() const { return state != RagdollState::animated; }
    // True starts the ragdoll (only while animated); false ends it (only while ragdolled).
    void setRagdolled(bool value);
    void setKinematic(bool newValue);
    // Every collider under the object but the first becomes a trigger (true) or solid again (false).
    void hideBones(bool action);

    // The blend amount at `now`: 1 when the ragdoll has just ended, 0 once the animation has taken over.
    float blendAmount(float now) const;

    void describe(engine::FieldWriter& out) const override;
    void onCreate() override;
    void onStart() override;
    void onAfterFrame() override;

private:
    void startRagdoll();
    void endRagdoll();
    void alignRoot();
    void blendBones(float amount);
    engine::Vec3 bonePosition(engine::HumanBone bone) const;
    float groundHeightBelow(engine::Vec3 point) const;
    // The bones' bodies, colliders and joints take part in physics only while the
    // body is a ragdoll or blends out of one: an animated character is its
    // capsule, and kinematic bones chasing the animation would cost every
    // physics step for every character in the scene.
    void setBonesInPhysics(bool on);
    void takeBonesOutOfPhysics();

    std::vector<engine::Ref<engine::Component>> m_bonePhysics;
};

} // namespace veradell::game
