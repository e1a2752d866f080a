/*
 * Gives audio tests a world that moves in fixed quarter-second frames, with short ways to build a
 * clip and a source that holds one. Tests set up a source, call step() to let time pass and then
 * read the source or the audio system.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {

using namespace engine;

// A world with the audio system, stepped by a quarter second so clip
// positions stay exact.
class AudioFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.25f;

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

    void step(int frames = 1) { tw.step(frames); }

    AudioSystem& audio() { return world.system<AudioSystem>(); }

    // Must stay above world: members are built in declaration order, and world is a reference
    // obtained from this object.
    TestWorld tw{kDt};
    World& world = tw.world();
};

} // namespace veradell::test
