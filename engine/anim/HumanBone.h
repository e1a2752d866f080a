#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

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
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
};
inline constexpr std::size_t kHumanBoneCount = static_cast<std::size_t>(HumanBone::RightHand) + 1;

// The name a humanoid model gives the bone's node, and so its object: the
// enumerator's own name ("Hips", "LeftUpperArm"). Models made for the game
// use these names; a rig with other names maps its bones one by one.
std::string_view humanBoneName(HumanBone bone);
std::optional<HumanBone> humanBoneNamed(std::string_view name);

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
