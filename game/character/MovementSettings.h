#pragma once

namespace veradell::game {

// How fast a character walks, jogs, sprints and jumps. Speeds are units per second.
struct MovementSettings {
    float acceleration = 10.0f; // change of horizontal speed per second, up and down
    float walkSpeed = 2.0f;
    float jogSpeed = 4.0f;
    float sprintSpeed = 6.0f;
    float jumpForce = 10.0f; // upward speed given by a jump

    float Acceleration() const { return acceleration; }
    float JumpForce() const { return jumpForce; }
    float WalkSpeed() const { return walkSpeed; }
    void WalkSpeed(float value) { walkSpeed = value; }
    float JogSpeed() const { return jogSpeed; }
    void JogSpeed(float value) { jogSpeed = value; }
    float SprintSpeed() const { return sprintSpeed; }
    void SprintSpeed(float value) { sprintSpeed = value; }
};

} // namespace veradell::game
