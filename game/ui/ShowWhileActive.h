#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace veradell::game {

// Keeps `shown` active exactly while `leader` is active in the hierarchy,
// checked after each frame: a set of props that belongs to a view (the
// creator's stage and its lights, with the creator's camera) comes and goes
// with it, whoever switches the view.
class ShowWhileActive : public engine::ComponentOf<ShowWhileActive> {
public:
    engine::Ref<engine::SceneObject> leader;
    engine::Ref<engine::SceneObject> shown;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onAfterFrame() override;
};

} // namespace veradell::game
