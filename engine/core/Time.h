#pragma once

#include <cstdint>

namespace engine {

// A world's clock. Tests and the headless runner step it by a fixed delta.
struct TimeState {
    float delta = 0.0f; // scaled frame time (the step length inside a physics step)
    float unscaledDelta = 0.0f;
    float fixedDelta = 0.02f;
    float timeScale = 1.0f;
    float maximumDelta = 1.0f / 3.0f;
    double sinceStart = 0.0; // scaled
    double realSinceStart = 0.0;
    double fixedSinceStart = 0.0;
    double physicsAccumulator = 0.0;
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inPhysicsStep = false;
};

// Facade over the current world's clock.
struct Time {
    static float delta();
    static float unscaledDelta();
    static float fixedDelta();
    static float timeScale();
    static void setTimeScale(float scale);
    static float sinceStart();
    static float realSinceStart();
    static std::uint64_t frameCount();
    static int targetFrameRate();
    static void setTargetFrameRate(int rate);
};

} // namespace engine
