#pragma once

namespace veradell::game {

// How a character falls.
struct GravitySettings {
    float gravityStrength = 27.0f; // downward acceleration in the air, units per second squared
    float maxFallSpeed = 38.0f;
    // Constant downward speed while grounded, which keeps the capsule pressed to the ground.
    float groundedGravityForce = 9.0f;

    float GravityStrength() const { return gravityStrength; }
    float MaxFallSpeed() const { return maxFallSpeed; }
    void MaxFallSpeed(float value) { maxFallSpeed = value; }
    float GroundedGravityForce() const { return groundedGravityForce; }
    void GroundedGravityForce(float value) { groundedGravityForce = value; }
};

} // namespace veradell::game
