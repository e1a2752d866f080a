#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/kits/SpringBones.h"

#include <optional>
#include <vector>

namespace veradell::game {

class NPCcontroller;

// On an NPC's rendered body: stops the NPC's animation, its hair's swing
// included, while no camera sees it and starts it again when one does. A
// knocked-down NPC is left alone.
class NPCVisibility : public engine::ComponentOf<NPCVisibility> {
public:
    engine::Ref<NPCcontroller> controller;

    void onBecameVisible() override;
    void onBecameInvisible() override;

private:
    void animate(bool on, const char* message);
    void swingHair(bool on);

    // The hair chains that swing at all, found when the view first changes
    // (a catalogue hair's chain is switched off for good when it is worn).
    std::optional<std::vector<engine::Ref<engine::SpringBones>>> m_hair;
};

} // namespace veradell::game
