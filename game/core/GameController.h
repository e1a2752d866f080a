#pragma once

#include "engine/core/Component.h"

namespace veradell::game {

// Sets the target frame rate, switches slow motion with the "Slow Motion"
// button and, unless a menu does it, pauses or resumes the game with Escape.
class GameController : public engine::ComponentOf<GameController> {
public:
    int targetFrameRate = 60;
    // The time scale while slow motion is on.
    float slowMotion = 0.2f;
    // Off where a menu takes Escape to open its own pause panel.
    bool pauseWithEscape = true;

    void describe(engine::FieldWriter& out) const override;
    void onCreate() override;
    void onFrame() override;
    // Normal speed becomes slow motion; any other speed (slow, or paused) becomes normal.
    void ToggleSlowMotion();
};

} // namespace veradell::game
