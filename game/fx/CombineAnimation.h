#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

// Replaces the bone list of this object's skinned mesh with the source
// character's bones that share a name with one of its own, in the source's
// order, once at start.
class CombineAnimation : public engine::ComponentOf<CombineAnimation> {
public:
    engine::Ref<engine::SceneObject> SourceObject;

    void onStart() override;
    void Copy();
};

} // namespace veradell::game
