#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace veradell::game {

// Keeps its object facing the game camera, turning about the vertical axis only.
class BillBoardManager : public engine::ComponentOf<BillBoardManager> {
public:
    engine::Ref<engine::Camera> camera; // the game camera, taken when first needed

    void onFrame() override;
};

} // namespace veradell::game
