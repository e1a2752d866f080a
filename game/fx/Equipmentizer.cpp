/*
 * Indexes the target skeleton's bones by name, then replaces the outfit's bones slot by slot.
 * Slots keep their positions because skin weights refer to bones by index.
 */
#include "game/fx/Equipmentizer.h"

#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <map>
#include <string>

namespace veradell::game {

void Equipmentizer::onStart() {
    auto* outfit = getComponent<engine::SkinnedMeshRenderer>();
    auto* skeleton = target ? target->getComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    if (!outfit || !skeleton) return;

    std::map<std::string, engine::Ref<engine::Transform>, std::less<>> boneMap;
    // Where two bones share a name, the later one wins.
    for (const auto& bone : skeleton->bones)
        if (bone) boneMap[bone->object().name()] = bone;

    // Working on a copy leaves the unmapped tail intact: if the third of five bones is missing,
    // two are replaced and three stay.
    std::vector<engine::Ref<engine::Transform>> newBones = outfit->bones;
    for (std::size_t i = 0; i < outfit->bones.size(); ++i) {
        const std::string name = outfit->bones[i] ? outfit->bones[i]->object().name() : std::string();
        auto found = boneMap.find(name);
        if (found == boneMap.end()) {
            engine::Log::warning("Unable to map bone \"" + name + "\" to target skeleton.", &object());
            break;
        }
        newBones[i] = found->second;
    }
    outfit->bones = std::move(newBones);
    // Bounds follow the body's root bone, not the outfit's own unused skeleton.
    if (outfit->rootBone) {
        // Looked up apart from the loop, so the root can be rebound even when the loop stopped
        // early.
        auto root = boneMap.find(outfit->rootBone->object().name());
        if (root != boneMap.end()) outfit->rootBone = root->second;
    }
}

} // namespace veradell::game
