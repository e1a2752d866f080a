/*
 * Turns a table of bones, written with parent names and model-space positions, into one flat list
 * where each parent is an index. The list is built on the first call to skeleton() and never
 * changes afterwards, so an index from boneIndex stays good for the whole run. localRestPosition
 * reads the same list to turn model-space positions into offsets from the parent.
 */
#include "Skeleton.h"

#include "engine/anim/HumanBone.h"

#include <stdexcept>

namespace humanoids {
namespace {

using engine::HumanBone;

std::string name(HumanBone bone) { return std::string(engine::humanBoneName(bone)); }

// Left is +x: the model faces +z with +y up.
std::vector<Bone> buildSkeleton() {
    struct Entry {
        std::string name;
        std::string parent;
        Vec3 position;
    };
    // A parent's row must stand above its children's rows, because the loop below resolves names
    // only against bones already added. Row order also fixes the bone indices: Hips is 0, Chest 2,
    // Head 4 and HairChain1 21.
    const std::vector<Entry> entries{
        {name(HumanBone::Hips), "", {0, 0.95f, 0}},
        {name(HumanBone::Spine), name(HumanBone::Hips), {0, 1.05f, 0}},
        {name(HumanBone::Chest), name(HumanBone::Spine), {0, 1.20f, 0}},
        {name(HumanBone::Neck), name(HumanBone::Chest), {0, 1.42f, 0}},
        {name(HumanBone::Head), name(HumanBone::Neck), {0, 1.50f, 0}},
        {name(HumanBone::LeftUpperLeg), name(HumanBone::Hips), {0.09f, 0.90f, 0}},
        {name(HumanBone::LeftLowerLeg), name(HumanBone::LeftUpperLeg), {0.09f, 0.50f, 0}},
        {name(HumanBone::LeftFoot), name(HumanBone::LeftLowerLeg), {0.09f, 0.09f, 0}},
        {name(HumanBone::LeftToes), name(HumanBone::LeftFoot), {0.09f, 0.03f, 0.13f}},
        {name(HumanBone::RightUpperLeg), name(HumanBone::Hips), {-0.09f, 0.90f, 0}},
        {name(HumanBone::RightLowerLeg), name(HumanBone::RightUpperLeg), {-0.09f, 0.50f, 0}},
        {name(HumanBone::RightFoot), name(HumanBone::RightLowerLeg), {-0.09f, 0.09f, 0}},
        {name(HumanBone::RightToes), name(HumanBone::RightFoot), {-0.09f, 0.03f, 0.13f}},
        {name(HumanBone::LeftShoulder), name(HumanBone::Chest), {0.04f, 1.38f, 0}},
        {name(HumanBone::LeftUpperArm), name(HumanBone::LeftShoulder), {0.18f, 1.37f, 0}},
        {name(HumanBone::LeftLowerArm), name(HumanBone::LeftUpperArm), {0.22f, 1.10f, 0}},
        {name(HumanBone::LeftHand), name(HumanBone::LeftLowerArm), {0.25f, 0.86f, 0.01f}},
        {name(HumanBone::RightShoulder), name(HumanBone::Chest), {-0.04f, 1.38f, 0}},
        {name(HumanBone::RightUpperArm), name(HumanBone::RightShoulder), {-0.18f, 1.37f, 0}},
        {name(HumanBone::RightLowerArm), name(HumanBone::RightUpperArm), {-0.22f, 1.10f, 0}},
        {name(HumanBone::RightHand), name(HumanBone::RightLowerArm), {-0.25f, 0.86f, 0.01f}},
        {"HairChain1", name(HumanBone::Head), {0, 1.62f, -0.12f}},
        {"HairChain2", "HairChain1", {0, 1.50f, -0.16f}},
        {"HairChain3", "HairChain2", {0, 1.38f, -0.17f}},
        {"LeftWing", name(HumanBone::Chest), {0.06f, 1.30f, -0.13f}},
        {"RightWing", name(HumanBone::Chest), {-0.06f, 1.30f, -0.13f}},
    };
    std::vector<Bone> bones;
    for (const Entry& entry : entries) {
        // Stays -1, which marks a root, unless an earlier bone matches. Hips meets an empty list
        // and keeps -1; LeftShoulder finds Chest and gets 2.
        int parent = -1;
        for (std::size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == entry.parent) parent = static_cast<int>(i);
        bones.push_back({entry.name, parent, entry.position});
    }
    return bones;
}

} // namespace

const std::vector<Bone>& skeleton() {
    static const std::vector<Bone> bones = buildSkeleton();
    return bones;
}

int boneIndex(const std::string& bone) {
    const auto& bones = skeleton();
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    throw std::invalid_argument("the rig has no bone named " + bone);
}

// Subtracting positions is enough because no bone is rotated at rest. LeftLowerArm at (0.22, 1.10,
// 0) under LeftUpperArm at (0.18, 1.37, 0) gives (0.04, -0.27, 0). The argument must be an index
// into skeleton(); a root returns its model-space position.
Vec3 localRestPosition(int bone) {
    const Bone& b = skeleton()[static_cast<std::size_t>(bone)];
    if (b.parent < 0) return b.position;
    return b.position - skeleton()[static_cast<std::size_t>(b.parent)].position;
}

} // namespace humanoids
