#pragma once

#include "engine/anim/BonePose.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mat4.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The first object named `name` below `root` (not the root itself), nearer
// levels first, so a body's own bones win over those of an outfit further
// down; null when there is none.
Transform* findBone(const Transform& root, std::string_view name);

// Every object below a root, taken once in hierarchy order (a parent before
// its children) so that playing clips needs no look-ups by name. Each bone's
// local pose when it was taken is its rest pose. Only bones marked animated
// are written; the others (props held in a hand, say) are left alone.
class Skeleton {
public:
    explicit Skeleton(Transform& root);

    std::size_t size() const { return m_bones.size(); }
    // -1 when no bone has the name; the first in breadth-first order wins.
    int boneIndex(std::string_view name) const;
    // -1 for a child of the root.
    int parentOf(std::size_t bone) const { return m_parents[bone]; }
    std::string_view nameOf(std::size_t bone) const;
    Transform* bone(std::size_t bone) const { return m_bones[bone].get(); }
    const std::vector<BonePose>& restPose() const { return m_rest; }

    void markAnimated(std::size_t bone) { m_animated[bone] = 1; }
    bool animated(std::size_t bone) const { return m_animated[bone] != 0; }
    // Writes the local pose of each animated bone still alive.
    void apply(const std::vector<BonePose>& pose) const;
    // Each bone's local-to-world matrix from the bones' current local poses,
    // in one pass down the hierarchy.
    void worldMatrices(std::vector<Mat4>& out) const;

private:
    Ref<Transform> m_root;
    std::vector<Ref<Transform>> m_bones;
    std::vector<int> m_parents;
    std::vector<int> m_breadthOrder; // bone indices, nearer levels first
    std::vector<BonePose> m_rest;
    std::vector<std::uint8_t> m_animated;
};

} // namespace engine
