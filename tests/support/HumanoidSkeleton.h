#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/anim/HumanBone.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace veradell::test {

using namespace engine;

// A 1.7 m humanoid skeleton built in code, arms hanging: one object per
// human bone, named as the bone, under a root standing with its feet at the
// root's origin. Every bone starts unturned, so local offsets are world ones.
struct HumanoidSkeleton {
    SceneObject* root = nullptr;
    std::array<Transform*, kHumanBoneCount> bones{};

    Transform& bone(HumanBone b) const { return *bones[static_cast<std::size_t>(b)]; }
    Vec3 position(HumanBone b) const { return bone(b).position(); }

    // Hands every bone to the controller, as the automatic bone map does.
    void mapBones(AnimationController& controller) const {
        for (std::size_t i = 0; i < kHumanBoneCount; ++i) controller.setBone(static_cast<HumanBone>(i), *bones[i]);
    }

    static HumanoidSkeleton build(World& world, const std::string& name, Vec3 feet = Vec3::zero()) {
        using B = HumanBone;
        struct Joint {
            B bone;
            std::optional<B> parent;
            Vec3 at; // above the feet
        };
        static const Joint joints[] = {
            {B::Hips, std::nullopt, {0.0f, 1.0f, 0.0f}},
            {B::Spine, B::Hips, {0.0f, 1.1f, 0.0f}},
            {B::Chest, B::Spine, {0.0f, 1.3f, 0.0f}},
            {B::Neck, B::Chest, {0.0f, 1.5f, 0.0f}},
            {B::Head, B::Neck, {0.0f, 1.6f, 0.0f}},
            {B::LeftUpperLeg, B::Hips, {-0.1f, 0.95f, 0.0f}},
            {B::LeftLowerLeg, B::LeftUpperLeg, {-0.1f, 0.5f, 0.0f}},
            {B::LeftFoot, B::LeftLowerLeg, {-0.1f, 0.08f, 0.0f}},
            {B::LeftToes, B::LeftFoot, {-0.1f, 0.02f, 0.12f}},
            {B::RightUpperLeg, B::Hips, {0.1f, 0.95f, 0.0f}},
            {B::RightLowerLeg, B::RightUpperLeg, {0.1f, 0.5f, 0.0f}},
            {B::RightFoot, B::RightLowerLeg, {0.1f, 0.08f, 0.0f}},
            {B::RightToes, B::RightFoot, {0.1f, 0.02f, 0.12f}},
            {B::LeftShoulder, B::Chest, {-0.05f, 1.45f, 0.0f}},
            {B::LeftUpperArm, B::LeftShoulder, {-0.18f, 1.45f, 0.0f}},
            {B::LeftLowerArm, B::LeftUpperArm, {-0.18f, 1.17f, 0.0f}},
            {B::LeftHand, B::LeftLowerArm, {-0.18f, 0.92f, 0.0f}},
            {B::RightShoulder, B::Chest, {0.05f, 1.45f, 0.0f}},
            {B::RightUpperArm, B::RightShoulder, {0.18f, 1.45f, 0.0f}},
            {B::RightLowerArm, B::RightUpperArm, {0.18f, 1.17f, 0.0f}},
            {B::RightHand, B::RightLowerArm, {0.18f, 0.92f, 0.0f}},
        };
        HumanoidSkeleton skeleton;
        skeleton.root = &world.createObject(name);
        skeleton.root->transform().setPosition(feet);
        for (const Joint& joint : joints) {
            Transform* parent = joint.parent ? &skeleton.bone(*joint.parent) : &skeleton.root->transform();
            SceneObject& object = world.createObject(std::string(humanBoneName(joint.bone)), parent);
            object.transform().setPosition(feet + joint.at);
            skeleton.bones[static_cast<std::size_t>(joint.bone)] = &object.transform();
        }
        return skeleton;
    }
};

// Writes a fixed pose into bones on every animation update, the way a clip
// would: the pose it holds is the "animated" pose.
class PoseHolder : public ComponentOf<PoseHolder> {
public:
    struct Pose {
        Vec3 localPosition;
        Quat localRotation;
    };
    std::map<Transform*, Pose> pose;

    // Holds every transform under (and with) `root` where it is now.
    void holdCurrent(Transform& from) {
        pose[&from] = {from.localPosition(), from.localRotation()};
        for (Transform* child : from.children()) holdCurrent(*child);
    }
    void onAnimationIK(int) override {
        for (auto& [t, p] : pose) {
            t->setLocalPosition(p.localPosition);
            t->setLocalRotation(p.localRotation);
        }
    }
};

} // namespace veradell::test
