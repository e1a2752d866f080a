#pragma once

#include <cstddef>

namespace engine {

// The bones of a humanoid rig that game code asks for by meaning rather than
// by the name of a child object.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    LeftHand,
    RightHand,
};
inline constexpr std::size_t kHumanBoneCount = static_cast<std::size_t>(HumanBone::RightHand) + 1;

// The limbs an IK pass can pull towards a target.
enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr std::size_t kIKGoalCount = static_cast<std::size_t>(IKGoal::RightHand) + 1;

constexpr HumanBone boneOf(IKGoal goal) {
    switch (goal) {
    case IKGoal::LeftFoot: return HumanBone::LeftFoot;
    case IKGoal::RightFoot: return HumanBone::RightFoot;
    case IKGoal::LeftHand: return HumanBone::LeftHand;
    case IKGoal::RightHand: return HumanBone::RightHand;
    }
    return HumanBone::Hips;
}

} // namespace engine
