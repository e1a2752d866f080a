#pragma once

#include "engine/input/VirtualDevice.h"

#include <cstdint>

namespace veradell::game {

// The keyboard and mouse acting as a controller: WASD drive the left stick,
// Space, E, Q and F the four action buttons, and the arrow keys and the
// mouse's motion (while the pointer is locked for playing) the right stick.
// The left bumper, right trigger and pause controls exist but stay idle.
class VirtualControllerGame : public engine::VirtualDevice {
public:
    static constexpr float Sensitivity = 0.4f;

    VirtualControllerGame();

    // How far the smoothed axis moves from `last` towards `now` in one tick.
    static float smoothing(float last, float now, float deltaTime, float sensitivity);

    void update(std::uint64_t updateTick, float deltaTime) override;

    // The smoothed keyboard axes, kept between ticks.
    float kx = 0.0f;
    float ky = 0.0f;
    // Right-stick deflection per pixel of mouse motion; the camera settings
    // scale it. A fast move may go past full deflection.
    float MouseSensitivity = 0.15f;

private:
    engine::Vec2 lookInput() const;
};

} // namespace veradell::game
