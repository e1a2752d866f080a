#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mat4.h"

#include <cstddef>
#include <vector>

namespace app {

// The most bones one skinned draw takes: the size of the shader's matrix array.
constexpr std::size_t kMaxSkinBones = 64;

enum class SkinFit {
    Skinned,
    TooManyBones, // more than kMaxSkinBones in the renderer's list
    BonesMissing, // the weights name bones past the list or past the bind poses
};

// Whether a mesh whose weights use bones 0..bonesUsed-1 can be skinned by a
// renderer holding `bones` bones for `bindPoses` bind poses.
SkinFit skinFit(std::size_t bones, std::size_t bindPoses, std::size_t bonesUsed);

// Appends one matrix per bone 0..count-1: the bone's local-to-world × its
// bind pose, which takes a vertex from the mesh's space to where the bone
// carries it. A bone that is gone leaves its vertices as they were bound,
// placed by meshToWorld.
void appendBonePalette(const std::vector<engine::Ref<engine::Transform>>& bones,
                       const std::vector<engine::Mat4>& bindPoses, std::size_t count, const engine::Mat4& meshToWorld,
                       std::vector<engine::Mat4>& palette);

} // namespace app
