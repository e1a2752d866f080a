#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

// Binds the outfit's skinned mesh on this object to the bones of the target
// character's skinned mesh, matching bones by object name, once at start.
// A bone the target lacks is logged; it and the bones after it stay bound to
// the outfit's own bones, so the renderer never receives an empty bone.
class Equipmentizer : public engine::ComponentOf<Equipmentizer> {
public:
    engine::Ref<engine::SceneObject> target;

    void onStart() override;
};

} // namespace veradell::game
