/*
 * Turns a list of humanoid bones into the names a BoneMask holds.
 */
#include "engine/anim/AnimationLayer.h"

namespace engine {

BoneMask BoneMask::of(std::initializer_list<HumanBone> bones) {
    BoneMask mask;
    for (HumanBone bone : bones) mask.bones.emplace_back(humanBoneName(bone));
    return mask;
}

} // namespace engine
