#pragma once

namespace Tovrel::Camera {

// Pitch limits of the game camera, degrees.
struct RotationSettings {
    float MinPitchAngle = -45.0f;
    float MaxPitchAngle = 75.0f;
};

} // namespace Tovrel::Camera
