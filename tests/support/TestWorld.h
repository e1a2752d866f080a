#pragma once

#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <string>

namespace veradell::test {

using namespace engine;

// A fresh, fully wired world for one test: a fixed frame time, log captured
// and kept off stderr, prefs in memory, a seeded random, the device language
// "english", no display and no sound. Every fixture starts from these
// settings and passes its own frame time.
class TestWorld {
public:
    static constexpr float kDefaultDt = 1.0f / 60.0f;

    static WorldSettings defaultSettings() {
        WorldSettings settings;
        settings.seed = 12345;
        settings.echoLog = false;
        settings.captureLog = true;
        settings.logLevel = LogLevel::Debug;
        settings.deviceLanguage = "english";
        return settings;
    }

    explicit TestWorld(const WorldSettings& settings = defaultSettings(), float frameTime = kDefaultDt)
        : dt(frameTime), m_world(createWorld(settings)) {}
    explicit TestWorld(float frameTime) : TestWorld(defaultSettings(), frameTime) {}

    World& world() { return *m_world; }
    World* operator->() { return m_world.get(); }
    Logger& log() { return m_world->log(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_world->frame(dt);
    }
    // Runs frames until `seconds` of frame time have passed.
    void stepSeconds(float seconds) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        step(frames < 1 ? 1 : frames);
    }

    float dt;

private:
    std::unique_ptr<World> m_world;
};

} // namespace veradell::test
