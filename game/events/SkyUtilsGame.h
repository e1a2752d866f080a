#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/kits/SkySystem.h"

namespace veradell::game {

// Lets the scene ask the sky to find its sun light again after what lies
// under it changed.
class SkyUtilsGame : public engine::ComponentOf<SkyUtilsGame> {
public:
    engine::Ref<engine::SkySystem> manager;

    void RefreshInstances();
};

} // namespace veradell::game
