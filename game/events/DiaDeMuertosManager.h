#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace veradell::game {

// Fills the Day of the Dead scene: a figure drawn at random from Muertos at
// each of Posiciones.
class DiaDeMuertosManager : public engine::ComponentOf<DiaDeMuertosManager> {
public:
    std::vector<engine::Ref<engine::SceneObject>> Muertos;
    std::vector<engine::Ref<engine::Transform>> Posiciones;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;

    void SetMuertos();
};

} // namespace veradell::game
