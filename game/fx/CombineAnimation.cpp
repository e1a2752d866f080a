/*
 * Collects the names of this mesh's own bones, then keeps the source bones whose names are among
 * them, so the new list can differ in length and order from the old one.
 */
#include "game/fx/CombineAnimation.h"

#include "engine/render/SkinnedMeshRenderer.h"

#include <set>
#include <string>

namespace veradell::game {

void CombineAnimation::onStart() { Copy(); }

void CombineAnimation::Copy() {
    if (!SourceObject) return;
    auto* source = SourceObject->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    auto* own = getComponent<engine::SkinnedMeshRenderer>();
    if (!source || !own) return;

    std::set<std::string, std::less<>> names;
    for (const auto& bone : own->bones)
        if (bone) names.insert(bone->object().name());
    std::vector<engine::Ref<engine::Transform>> newBones;
    // With own bones A, B, C and source bones C, X, A the result is C, A.
    for (const auto& bone : source->bones)
        if (bone && names.count(bone->object().name())) newBones.push_back(bone);
    own->bones = std::move(newBones);
}

} // namespace veradell::game
