/*
 * Decides whether a mesh can be skinned and builds its matrices. appendBonePalette indexes both
 * lists unchecked, so count must not pass either size; a Skinned answer from skinFit for the same
 * numbers ensures that.
 */
#include "app/window/BonePalette.h"

namespace app {

SkinFit skinFit(std::size_t bones, std::size_t bindPoses, std::size_t bonesUsed) {
    if (bones > kMaxSkinBones) return SkinFit::TooManyBones;
    // Spare bones do no harm: weights using 20 bones fit lists of 30, not of 19.
    if (bonesUsed > bones || bonesUsed > bindPoses) return SkinFit::BonesMissing;
    return SkinFit::Skinned;
}

void appendBonePalette(const std::vector<engine::Ref<engine::Transform>>& bones,
                       const std::vector<engine::Mat4>& bindPoses, std::size_t count, const engine::Mat4& meshToWorld,
                       std::vector<engine::Mat4>& palette) {
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Transform* bone = bones[i].get();
        palette.push_back(bone ? bone->localToWorldMatrix() * bindPoses[i] : meshToWorld);
    }
}

} // namespace app
