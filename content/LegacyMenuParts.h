#pragma once

#include "engine/core/Component.h"

#include <string>

// The components only the legacy menu's scene uses: what its play modes turn
// into when they start.
namespace content {

// Loads `scene` when its object is switched on, in play when `play` is set
// (as with --play): the legacy menu's free walk and tours go to the town's
// and the Playground's own scenes this way.
class LegacySceneLauncher : public engine::ComponentOf<LegacySceneLauncher> {
public:
    std::string scene;
    bool play = false;

    void onEnable() override;
};

// A free-flying camera: W A S D move along the view, E rises and Q sinks,
// the arrow keys turn it.
class LegacyGhostFlight : public engine::ComponentOf<LegacyGhostFlight> {
public:
    float speed = 6.0f;
    float turnSpeed = 70.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;

    void onFrame() override;
};

} // namespace content
