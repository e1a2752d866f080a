#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interaction/ChairSystem.h"

namespace veradell::game {

// The scene binding of an older seat: asks it once a frame whether the use
// inputs seat or stand the player.
class ChairStatusDriver : public engine::ComponentOf<ChairStatusDriver> {
public:
    engine::Ref<ChairSystem> seat; // on the same object when left empty

    void onStart() override;
    void onFrame() override;
};

} // namespace veradell::game
