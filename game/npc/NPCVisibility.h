#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace veradell::game {

class NPCcontroller;

// On an NPC's rendered body: stops the NPC's animation while no camera sees
// it and starts it again when one does. A knocked-down NPC is left alone.
class NPCVisibility : public engine::ComponentOf<NPCVisibility> {
public:
    engine::Ref<NPCcontroller> controller;

    void onBecameVisible() override;
    void onBecameInvisible() override;

private:
    void animate(bool on, const char* message);
};

} // namespace veradell::game
