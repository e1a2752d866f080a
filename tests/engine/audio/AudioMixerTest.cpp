/*
 * Checks how snapshots change a mixer's volume and low-pass, and how a source's gain follows from
 * its volume, distance, mute flag and output group. The transition tests let step() move the blend
 * on by a quarter second at a time. The gain tests call computeGain directly, so they need no
 * frame between setting up a source and reading the result.
 */
#include "AudioFixture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"

#include <ostream>

namespace veradell::test {

using namespace engine;

namespace {

using AudioMixerTest = AudioFixture;

TEST_F(AudioMixerTest, snapshotsBlendOverUnscaledTimeOrSwitchAtOnce) {
    auto mixer = audio().addMixer("Master");
    // The first snapshot added becomes current at once, with its transition already complete.
    auto main = mixer->addSnapshot("Main");
    auto underwater = mixer->addSnapshot("UnderWater", 0.5f, 800.0f);
    EXPECT_EQ(mixer->currentSnapshot(), main.get());
    EXPECT_FLOAT_EQ(mixer->transitionProgress(), 1.0f);

    // With game time stopped, the blend below can only advance if it runs on unscaled time.
    Time::setTimeScale(0.0f);
    underwater->transitionTo(0.5f);
    EXPECT_EQ(mixer->currentSnapshot(), underwater.get());
    EXPECT_FLOAT_EQ(mixer->transitionProgress(), 0.0f);
    EXPECT_FLOAT_EQ(mixer->volume(), 1.0f);
    step();
    EXPECT_FLOAT_EQ(mixer->transitionProgress(), 0.5f);
    // One step is 0.25 s of a 0.5 s transition, so the volume is half way from 1.0 to 0.5.
    EXPECT_FLOAT_EQ(mixer->volume(), 0.75f);
    step();
    EXPECT_FLOAT_EQ(mixer->transitionProgress(), 1.0f);
    EXPECT_FLOAT_EQ(mixer->lowPassHz(), 800.0f);

    // A duration of zero completes inside the call, so no step is needed before the checks.
    main->transitionTo(0.0f);
    EXPECT_EQ(mixer->currentSnapshot(), main.get());
    EXPECT_FLOAT_EQ(mixer->transitionProgress(), 1.0f);
    EXPECT_FLOAT_EQ(mixer->volume(), 1.0f);
}

TEST_F(AudioMixerTest, anInterruptedTransitionStartsFromTheCurrentBlend) {
    auto mixer = audio().addMixer("Master");
    auto loud = mixer->addSnapshot("Loud", 1.0f);
    auto quiet = mixer->addSnapshot("Quiet", 0.0f);
    quiet->transitionTo(1.0f);
    step(); // a quarter of the way: 0.75
    // The new blend starts from 0.75, the volume reached so far, and not from Quiet's 0. Half of
    // its 0.5 s later it is half way from 0.75 to 1.0, which is 0.875.
    loud->transitionTo(0.5f);
    EXPECT_FLOAT_EQ(mixer->volume(), 0.75f);
    step();
    EXPECT_FLOAT_EQ(mixer->volume(), 0.875f);
    EXPECT_EQ(Audio::mixer("Master"), mixer);
    EXPECT_EQ(mixer->findSnapshot("Quiet"), quiet);
    EXPECT_EQ(Audio::mixer("Nope"), nullptr);
}

struct GainCase {
    const char* what;
    float distance;
    float spatialBlend;
    bool mute;
    float gain;
};

void PrintTo(const GainCase& c, std::ostream* os) { *os << c.what; }

class AudioGainTest : public AudioFixture, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioGainTest, gainRollsOffLinearlyAndBlendsWith2D) {
    const GainCase& c = GetParam();
    world.createObject("Ears").addComponent<AudioListener>();
    AudioSource& source = speaker();
    source.transform().setPosition({c.distance, 0.0f, 0.0f});
    source.volume = 0.8f;
    source.minDistance = 2.0f;
    source.maxDistance = 12.0f;
    source.spatialBlend = c.spatialBlend;
    source.mute = c.mute;
    // Between the two distances the falloff is (12 - distance) / 10, so 7 gives 0.5 and a gain of
    // 0.8 * 0.5 = 0.4. A spatial blend of 0.5 averages that falloff with the 2D factor of 1,
    // giving 0.75 and a gain of 0.6.
    EXPECT_FLOAT_EQ(audio().computeGain(source), c.gain) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioGainTest,
                         ::testing::Values(GainCase{"2D ignores distance", 100.0f, 0.0f, false, 0.8f},
                                           GainCase{"inside min distance", 1.0f, 1.0f, false, 0.8f},
                                           GainCase{"half way", 7.0f, 1.0f, false, 0.4f},
                                           GainCase{"beyond max distance", 20.0f, 1.0f, false, 0.0f},
                                           GainCase{"half 3D half way", 7.0f, 0.5f, false, 0.6f},
                                           GainCase{"muted", 0.0f, 0.0f, true, 0.0f}));

TEST_F(AudioMixerTest, aRoutedSourceTakesItsMixersVolumeAndAClearedOneDoesNot) {
    auto mixer = audio().addMixer("Master");
    mixer->addGroup("Music");
    mixer->addSnapshot("Main");
    // Pause has to be made current here, because Main was added first and holds that place.
    mixer->addSnapshot("Pause", 0.25f)->transitionTo(0.0f);
    AudioSource& source = speaker();
    source.outputGroup = "Music";
    EXPECT_FLOAT_EQ(audio().computeGain(source), 0.25f);
    source.outputGroup.clear();
    EXPECT_FLOAT_EQ(audio().computeGain(source), 1.0f);
}

} // namespace
} // namespace veradell::test
