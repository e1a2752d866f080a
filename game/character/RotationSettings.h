#pragma once

namespace veradell::game {

// How a character's body turns.
struct RotationSettings {
    // Turn rate factor towards the direction of motion; 0 or less turns at once.
    float rotationSmoothing = 15.0f;
    bool orientRotationToMovement = true;
    // Turn the body to the yaw of the control rotation whenever it is set.
    bool useControlRotation = false;

    float RotationSmoothing() const { return rotationSmoothing; }
    bool OrientRotationToMovement() const { return orientRotationToMovement; }
    bool UseControlRotation() const { return useControlRotation; }
};

} // namespace veradell::game
