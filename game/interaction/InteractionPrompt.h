#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/interaction/PlayerInteraction.h"

#include <string>

namespace veradell::game {

// A line of text that says what the interaction button does to the chair in
// the player's reach: after the key to press, the chair's own text while it
// is free, standText while it is taken. The chair's text replaces the
// interaction marker; with no chair in reach the panel holding it is hidden.
class InteractionPrompt : public engine::ComponentOf<InteractionPrompt> {
public:
    // After the probe has pointed the marker this frame, and before the use
    // prompt reads the marker, so that a chair's line is the only one.
    static constexpr int kExecutionOrder = 10;

    // Empty: the probe of the hub's current player.
    engine::Ref<PlayerInteraction> probe;
    engine::Ref<engine::SceneObject> panel; // shown while a chair is in reach
    engine::Ref<engine::Text> label;
    std::string standText = "Stand";
    std::string keyText = "F  ";

    void onFrame() override;

private:
    PlayerInteraction* currentProbe() const;
};

} // namespace veradell::game
