/*
 * Builds a figure that can fall as a ragdoll and stand up again without any animation clips. The
 * skeleton comes first, then the ragdoll bodies on it, then a visible box for each body that has a
 * known collider. Only after that is the pose of the whole hierarchy recorded, so the boxes are
 * part of it. From then on the recorded pose is written back in the animation's IK pass, while the
 * graph supplies just the states and triggers for getting up.
 */
#include "content/RagdollDummy.h"

#include "content/People.h"
#include "content/PlayerKit.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimatorGraphBuilder.h"
#include "engine/anim/HumanBone.h"
#include "engine/core/HierarchyWalk.h"
#include "engine/core/World.h"
#include "engine/kits/RagdollBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/character/RagdollHelper.h"
#include "game/character/RagdollScript.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::HumanBone;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

// Writes the standing pose into the bones on every animation update: the
// dummy's whole animation, which the ragdoll blends back into.
class StandingPose : public engine::ComponentOf<StandingPose> {
public:
    struct Bone {
        engine::Ref<Transform> transform;
        Vec3 localPosition;
        engine::Quat localRotation;
    };
    std::vector<Bone> bones;

    void onAnimationIK(int) override {
        for (const Bone& bone : bones) {
            // A transform that no longer exists is skipped, so the rest of the figure keeps its
            // pose.
            if (!bone.transform) continue;
            bone.transform->setLocalPosition(bone.localPosition);
            bone.transform->setLocalRotation(bone.localRotation);
        }
    }
};

// A painted box the size of the bone's collider.
void dress(engine::World& world, SceneObject& bone) {
    const engine::Color cloth{0.85f, 0.75f, 0.55f, 1.0f};
    // The first collider found in the order box, capsule, sphere decides the shape; a bone with
    // none of them gets no box.
    Vec3 size, centre;
    if (const auto* box = bone.getComponent<engine::BoxCollider>()) {
        size = box->size;
        centre = box->center;
    } else if (const auto* capsule = bone.getComponent<engine::CapsuleCollider>()) {
        size = Vec3::one() * (2.0f * capsule->radius);
        // Direction is the index of the capsule's long axis: radius 0.1, height 0.5 and direction
        // 1 give a box of 0.2 by 0.5 by 0.2.
        size[capsule->direction] = capsule->height;
        centre = capsule->center;
    } else if (const auto* sphere = bone.getComponent<engine::SphereCollider>()) {
        size = Vec3::one() * (2.0f * sphere->radius);
        centre = sphere->center;
    } else {
        return;
    }
    SceneObject& look = world.createObject(bone.name() + "Look", &bone.transform());
    look.transform().setLocalPosition(centre);
    look.transform().setLocalScale(size);
    paint(look, "box", cloth);
}

std::shared_ptr<const engine::AnimatorGraph> dummyGraph() {
    engine::AnimatorGraphBuilder graph("Dummy");
    graph.triggerParameter("GetUpFront").triggerParameter("GetUpBack");
    graph.state("Stand", 1.0f).loop();
    graph.state("GetUpFront", 1.0f);
    graph.state("GetUpBack", 1.0f);
    // Each trigger shares its name with the state it starts, and can do so from any state. The way
    // back to Stand needs no trigger, only the exit time.
    graph.anyStateTransition("GetUpFront").when("GetUpFront", engine::ConditionMode::If);
    graph.anyStateTransition("GetUpBack").when("GetUpBack", engine::ConditionMode::If);
    graph.transition("GetUpFront", "Stand").exitTime(1.0f);
    graph.transition("GetUpBack", "Stand").exitTime(1.0f);
    return graph.build();
}

} // namespace

SceneObject& buildRagdollDummy(engine::World& world, Vec3 feet) {
    SceneObject& dummy = world.createObject("RagdollDummy");
    dummy.transform().setPosition(feet);
    const auto bones = buildBoneFigure(world, dummy.transform());
    const auto bodies = engine::RagdollBuilder().build(dummy.transform());
    // Goes by the bodies the ragdoll build returned, so it has to follow that build.
    for (auto* body : bodies) dress(world, body->object());

    auto& anim = dummy.addComponent<engine::AnimationController>();
    anim.graph = dummyGraph();
    // StandingPose works in onAnimationIK, so without this pass the pose would not be written.
    anim.ikPass = true;
    // The position in the list is taken as the HumanBone value, so the figure's bones must come in
    // the order of that enum.
    for (std::size_t i = 0; i < bones.size(); ++i) anim.setBone(static_cast<HumanBone>(i), *bones[i]);
    // The boxes are posed too: the ragdoll's blend turns every transform of the body.
    auto& pose = dummy.addComponent<StandingPose>();
    std::vector<SceneObject*> posed;
    // Starts at the first bone, not at the dummy itself, so the pose never moves the dummy's own
    // transform. Anything added below that bone later would be missing from the pose.
    engine::detail::collectPreOrder(bones[0]->object(), posed, false);
    for (SceneObject* each : posed) {
        Transform& t = each->transform();
        pose.bones.push_back({&t, t.localPosition(), t.localRotation()});
    }
    dummy.addComponent<veradell::game::RagdollHelper>();
    dummy.addComponent<veradell::game::RagdollScript>().getUpAfter = 2.0f;
    return dummy;
}

} // namespace content
