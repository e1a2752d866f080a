/*
 * Converts between humanoid bones and their node names through one table.
 */
#include "engine/anim/HumanBone.h"

#include <array>

namespace engine {
namespace {

// Indexed by enumerator value, so the order must match HumanBone exactly; a name left out would
// shift the later ones.
constexpr std::array<std::string_view, kHumanBoneCount> kNames{
    "Hips",         "Spine",        "Chest",         "Neck",          "Head",          "LeftUpperLeg",  "LeftLowerLeg",
    "LeftFoot",     "LeftToes",     "RightUpperLeg", "RightLowerLeg", "RightFoot",     "RightToes",     "LeftShoulder",
    "LeftUpperArm", "LeftLowerArm", "LeftHand",      "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",
};

} // namespace

std::string_view humanBoneName(HumanBone bone) { return kNames[static_cast<std::size_t>(bone)]; }

// The match is exact, including case; an unknown name gives no value.
std::optional<HumanBone> humanBoneNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

} // namespace engine
