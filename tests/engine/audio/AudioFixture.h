#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine::test {

// A world with the audio system, stepped by a quarter second so clip
// positions stay exact.
class AudioFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.25f;

    AudioFixture() : world(settings()) {
    }

    static WorldSettings settings() {
        WorldSettings s;
        s.echoLog = false;
        s.captureLog = true;
        return s;
    }

    static std::shared_ptr<AudioClip> clipOf(float seconds, std::string name = "clip") {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(name);
        clip->length = seconds;
        return clip;
    }

    AudioSource& speaker(float clipSeconds = 2.0f, const std::string& name = "Speaker") {
        auto& source = world.createObject(name).addComponent<AudioSource>();
        source.clip = clipOf(clipSeconds);
        return source;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(kDt);
    }

    AudioSystem& audio() { return world.system<AudioSystem>(); }

    World world;
};

} // namespace engine::test
