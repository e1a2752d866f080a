#pragma once

#include "content/People.h"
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
        HumanoidSkeleton skeleton;
        skeleton.root = &world.createObject(name);
        skeleton.root->transform().setPosition(feet);
        skeleton.bones = content::buildBoneFigure(world, skeleton.root->transform());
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
