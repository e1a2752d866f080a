/*
 * Finds a clip by exact name; the first of duplicates wins, and no match gives null.
 */
#include "engine/assets/ModelData.h"

namespace engine {

const AnimationClip* ModelData::findClip(std::string_view clipName) const {
    for (const AnimationClip& clip : clips)
        if (clip.name == clipName) return &clip;
    return nullptr;
}

} // namespace engine
