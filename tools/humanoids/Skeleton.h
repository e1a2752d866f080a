#pragma once

#include "Vec.h"

#include <string>
#include <vector>

namespace humanoids {

// One bone of the shared rig: its name, its parent's index (-1 for the root)
// and where it sits in the rest pose, in model space. Every rest rotation is
// the identity, so a clip's rotation reads directly as the bone's turn.
struct Bone {
    std::string name;
    int parent = -1;
    Vec3 position;
};

// The rig every body, accessory and clip file shares: the humanoid bones plus
// a three-bone hair chain under the head and a wing root on each side of the
// chest.
const std::vector<Bone>& skeleton();

// The index of the named bone; throws when the rig has none.
int boneIndex(const std::string& name);

// The rest position of a bone relative to its parent.
Vec3 localRestPosition(int bone);

} // namespace humanoids
