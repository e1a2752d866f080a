/*
 * Flattens the objects below a root into arrays indexed by bone, then writes poses and computes
 * matrices over them. The constructor sets the order, parents before children, that the single
 * pass in worldMatrices() depends on. Objects added to the hierarchy later are not picked up.
 */
#include "engine/anim/Skeleton.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <deque>

namespace engine {
namespace {

BonePose localPose(const Transform& bone) { return {bone.localPosition(), bone.localRotation(), bone.localScale()}; }

} // namespace

// A queue gives the level-by-level order. An object about to be destroyed is skipped along with
// everything below it.
Transform* findBone(const Transform& root, std::string_view name) {
    std::deque<const Transform*> open{&root};
    while (!open.empty()) {
        const Transform* at = open.front();
        open.pop_front();
        for (Transform* child : at->children()) {
            if (child->object().destroyPending()) continue;
            if (child->object().name() == name) return child;
            open.push_back(child);
        }
    }
    return nullptr;
}

Skeleton::Skeleton(Transform& root) : m_root(root) {
    struct Open {
        const Transform* transform;
        int parent;
    };
    // A parent of -2 marks the root, which is walked but is not a bone; its children get parent
    // -1.
    std::vector<Open> stack{{&root, -2}};
    std::vector<int> depth;
    while (!stack.empty()) {
        const Open at = stack.back();
        stack.pop_back();
        const int index = at.parent == -2 ? -1 : static_cast<int>(m_bones.size());
        if (index >= 0) {
            m_bones.emplace_back(const_cast<Transform*>(at.transform));
            m_parents.push_back(at.parent);
            m_rest.push_back(localPose(*at.transform));
            depth.push_back(at.parent < 0 ? 0 : depth[at.parent] + 1);
        }
        const auto& children = at.transform->children();
        // Pushed in reverse so that the stack hands the children back in their hierarchy order.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (!(*child)->object().destroyPending()) stack.push_back({*child, index});
    }
    m_animated.assign(m_bones.size(), 0);
    m_breadthOrder.resize(m_bones.size());
    for (std::size_t i = 0; i < m_bones.size(); ++i) m_breadthOrder[i] = static_cast<int>(i);
    // Stable, so bones of equal depth keep their hierarchy order and boneIndex() picks the first
    // of them.
    std::stable_sort(m_breadthOrder.begin(), m_breadthOrder.end(), [&](int a, int b) { return depth[a] < depth[b]; });
}

int Skeleton::boneIndex(std::string_view name) const {
    for (int index : m_breadthOrder)
        if (nameOf(index) == name) return index;
    return -1;
}

// A bone that no longer exists gives an empty name.
std::string_view Skeleton::nameOf(std::size_t bone) const {
    const Transform* transform = m_bones[bone].get();
    return transform ? std::string_view(transform->object().name()) : std::string_view();
}

// The pose must have an entry for each bone, animated or not.
void Skeleton::apply(const std::vector<BonePose>& pose) const {
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        if (!m_animated[i]) continue;
        Transform* bone = m_bones[i].get();
        if (!bone) continue;
        bone->setLocalPose(pose[i].position, pose[i].rotation, pose[i].scale);
    }
}

void Skeleton::worldMatrices(std::vector<Mat4>& out) const {
    out.resize(m_bones.size());
    const Transform* root = m_root.get();
    const Mat4 rootMatrix = root ? root->localToWorldMatrix() : Mat4::identity();
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        const Transform* bone = m_bones[i].get();
        // A lost bone counts as identity, so its descendants' matrices continue from its parent's.
        const Mat4 local =
            bone ? Mat4::trs(bone->localPosition(), bone->localRotation(), bone->localScale()) : Mat4::identity();
        out[i] = (m_parents[i] < 0 ? rootMatrix : out[m_parents[i]]) * local;
    }
}

} // namespace engine
