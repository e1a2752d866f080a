#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace veradell::game {

// A classroom's seats: each carries a ChairSystem whose seat point places
// a pupil when a class plays.
class ClassRoom : public engine::ComponentOf<ClassRoom> {
public:
    std::vector<engine::Ref<engine::SceneObject>> ChairsAviable;
    engine::Ref<engine::SceneObject> PlayerChair; // for the designers; not read

    void describe(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
