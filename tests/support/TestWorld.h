#pragma once

#include "engine/core/World.h"

#include <string>

namespace engine::test {

// A fresh world for one test: fixed frame time, log captured and kept off
// stderr, prefs in memory, a seeded random, no display and no sound.
class TestWorld {
public:
    static WorldSettings defaultSettings() {
        WorldSettings settings;
        settings.seed = 12345;
        settings.echoLog = false;
        settings.captureLog = true;
        settings.logLevel = LogLevel::Debug;
        settings.deviceLanguage = "english";
        return settings;
    }

    explicit TestWorld(const WorldSettings& settings = defaultSettings()) : m_world(settings) {}

    World& world() { return m_world; }
    World* operator->() { return &m_world; }
    Logger& log() { return m_world.log(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_world.frame(dt);
    }
    // Runs frames until `seconds` of frame time have passed.
    void stepSeconds(float seconds) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        step(frames < 1 ? 1 : frames);
    }

    float dt = 1.0f / 60.0f;

private:
    World m_world;
};

} // namespace engine::test
