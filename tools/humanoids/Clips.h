#pragma once

#include "Vec.h"

#include "engine/anim/HumanBone.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace humanoids {

// A humanoid pose: each bone's turn from its rest, in degrees about x, then
// y, then z; and how far the hips have moved from their rest place.
struct Pose {
    std::array<Vec3, engine::kHumanBoneCount> turns{};
    Vec3 hips{};

    Vec3& operator[](engine::HumanBone bone) { return turns[static_cast<std::size_t>(bone)]; }
    const Vec3& operator[](engine::HumanBone bone) const { return turns[static_cast<std::size_t>(bone)]; }
};

// A clip as a pose over time; a looping clip's pose at `length` equals its
// pose at 0. A grounded clip's hips rise or sink so that the lower ankle
// rests at its rest height and no toes go below the ground.
struct ClipRecipe {
    std::string name;
    float length = 1;
    bool loop = false;
    std::function<Pose(float)> pose;
    bool grounded = true;
};

const std::vector<ClipRecipe>& clipRecipes();

} // namespace humanoids
