/*
 * Follows an audio source through playing, pausing, stopping, looping, clip swaps, one-shots and
 * activation changes. Each test starts a source, steps the world by quarter seconds and compares
 * the source's time and playing state with the position the clock should have brought it to. A
 * source that stops or reaches its end goes back to time 0, so a zero time together with
 * isPlaying() false is the usual sign of a finished sound. Scheduled ends are given on the audio
 * clock, not as positions in the clip.
 */
#include "AudioFixture.h"

#include "engine/audio/Audio.h"

#include <ostream>

namespace veradell::test {

using namespace engine;

namespace {

using AudioSourceTest = AudioFixture;

TEST_F(AudioSourceTest, playStartsFromTheSetPositionAndStopRewinds) {
    AudioSource& source = speaker(2.0f);
    source.time = 0.5f;
    source.play();
    EXPECT_TRUE(source.isPlaying());
    step();
    EXPECT_FLOAT_EQ(source.time, 0.75f);

    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time, 0.0f);
    // Playing after a stop starts from 0, not from the 0.5 set before the first play.
    source.play();
    step();
    EXPECT_FLOAT_EQ(source.time, 0.25f);
}

TEST_F(AudioSourceTest, aStretchPlaysFromItsStartUntilTheScheduledEnd) {
    AudioSource& source = speaker(2.0f);
    source.time = 1.25f;
    source.play();
    // The end lies two steps ahead, when the position would be 1.75. The clip is 2 seconds long,
    // so the stop below comes from the schedule and not from the clip running out.
    source.setScheduledEndTime(Audio::clock() + 0.5);
    source.play(); // playing again keeps both the position and the end
    step();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time, 1.5f);
    step();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time, 0.0f);
    // The end is used up by the stop, so a later play() is not cut short by it.
    EXPECT_FALSE(source.scheduledEndTime());
}

TEST_F(AudioSourceTest, anEndScheduledAtTheCurrentClockStopsAtTheNextUpdate) {
    // Moves the clock to 0.75 first, so the scheduled end is a real time and not zero.
    step(3);
    AudioSource& source = speaker(2.0f);
    source.play();
    source.setScheduledEndTime(Audio::clock());
    step();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, stopForgetsTheScheduledEnd) {
    AudioSource& source = speaker(4.0f);
    source.play();
    source.setScheduledEndTime(Audio::clock() + 0.25);
    source.stop();
    source.play();
    // Four steps run well past the 0.25 s end set earlier, which would have stopped the source had
    // stop() kept it.
    step(4);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time, 1.0f);
}

struct PlaybackCase {
    const char* what;
    float clipSeconds;
    float pitch;
    bool loop;
    int frames;
    bool playing;
    float time;
};

void PrintTo(const PlaybackCase& c, std::ostream* os) { *os << c.what; }

class AudioPlaybackTest : public AudioFixture, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(AudioPlaybackTest, playbackFollowsTheClockTimesThePitch) {
    const PlaybackCase& c = GetParam();
    AudioSource& source = speaker(c.clipSeconds);
    source.pitch = c.pitch;
    source.loop = c.loop;
    source.play();
    step(c.frames);
    // The expected time is frames * 0.25 * pitch: 3 frames at pitch 2 give 1.5. A looping 1-second
    // clip wraps that to 0.5, while a clip without loop that reaches its length stops and rewinds
    // to 0.
    EXPECT_EQ(source.isPlaying(), c.playing) << c.what;
    EXPECT_FLOAT_EQ(source.time, c.time) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioPlaybackTest,
                         ::testing::Values(PlaybackCase{"normal speed", 2.0f, 1.0f, false, 3, true, 0.75f},
                                           PlaybackCase{"double pitch", 2.0f, 2.0f, false, 3, true, 1.5f},
                                           PlaybackCase{"half pitch", 2.0f, 0.5f, false, 3, true, 0.375f},
                                           PlaybackCase{"stops at the clip end", 1.0f, 1.0f, false, 4, false, 0.0f},
                                           PlaybackCase{"pitch reaches the end sooner", 1.0f, 2.0f, false, 2, false,
                                                        0.0f},
                                           PlaybackCase{"loop wraps", 1.0f, 1.0f, true, 5, true, 0.25f},
                                           PlaybackCase{"loop wraps at pitch", 1.0f, 2.0f, true, 3, true, 0.5f}));

TEST_F(AudioSourceTest, swappingTheClipStopsTheOldOneUntilPlayedAgain) {
    AudioSource& source = speaker(2.0f);
    source.play();
    step();
    source.clip = clipOf(3.0f, "next");
    // Checked before any step, so the swap itself must end the playing state and not the next
    // update.
    EXPECT_FALSE(source.isPlaying());
    step();
    EXPECT_FLOAT_EQ(source.time, 0.0f);
    source.play();
    step();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time, 0.25f);
}

TEST_F(AudioSourceTest, aClipSwappedAndPlayedAtOnceStartsFromItsOwnStartUnlessAPositionWasSet) {
    struct Case {
        const char* name;
        float setTime; // below 0: left alone
        float expected;
    };
    for (const Case& c : {Case{"left alone", -1.0f, 0.25f}, Case{"set after the swap", 0.5f, 0.75f}}) {
        SCOPED_TRACE(c.name);
        AudioSource& source = speaker(4.0f);
        source.play();
        // Eight steps bring the old clip to 2.0, beyond the 1-second length of the next one, so a
        // carried-over position could not pass for a fresh start.
        step(8);
        source.clip = clipOf(1.0f, "next");
        // A position written after the swap belongs to the new clip: 0.5 plus one step gives 0.75.
        // Left alone, it starts at 0 and reaches 0.25.
        if (c.setTime >= 0.0f) source.time = c.setTime;
        source.play();
        step();
        EXPECT_TRUE(source.isPlaying());
        EXPECT_FLOAT_EQ(source.time, c.expected);
    }
}

TEST_F(AudioSourceTest, oneShotsOverlapWithTheirOwnPositionsAndEndOnTheirOwn) {
    AudioSource& source = speaker(2.0f);
    source.playOneShot(clipOf(0.5f, "click"));
    step();
    source.playOneShot(clipOf(1.0f, "bell"), 0.5f);
    ASSERT_EQ(source.oneShots().size(), 2u);
    EXPECT_FLOAT_EQ(source.oneShots()[0].time, 0.25f);
    EXPECT_FLOAT_EQ(source.oneShots()[1].time, 0.0f);
    EXPECT_FLOAT_EQ(source.oneShots()[1].volumeScale, 0.5f);
    EXPECT_FALSE(source.isPlaying()); // one-shots leave the source's own clip alone

    step();
    // The click has reached its 0.5 s length and is gone, so the bell moves from index 1 to index
    // 0.
    ASSERT_EQ(source.oneShots().size(), 1u);
    EXPECT_EQ(source.oneShots()[0].clip->name, "bell");
    EXPECT_FLOAT_EQ(source.oneShots()[0].time, 0.25f);

    // Stopping the source ends its one-shots too, although its own clip was not playing.
    source.stop();
    EXPECT_TRUE(source.oneShots().empty());
}

TEST_F(AudioSourceTest, aOneShotWithoutAClipIsReportedAndIgnored) {
    AudioSource& source = speaker();
    source.playOneShot(nullptr);
    EXPECT_TRUE(source.oneShots().empty());
    EXPECT_TRUE(world.log().contains("playOneShot was given no clip"));
}

TEST_F(AudioSourceTest, deactivatingTheObjectOrDisablingTheSourceStopsIt) {
    for (bool deactivate : {true, false}) {
        AudioSource& source = speaker(2.0f);
        source.play();
        source.playOneShot(clipOf(1.0f));
        step();
        if (deactivate)
            source.object().setActive(false);
        else
            source.setEnabled(false);
        // No step lies between the change and these checks: the position and the one-shots must be
        // reset within the call itself.
        EXPECT_FALSE(source.isPlaying()) << deactivate;
        EXPECT_FLOAT_EQ(source.time, 0.0f) << deactivate;
        EXPECT_TRUE(source.oneShots().empty()) << deactivate;
    }
}

TEST_F(AudioSourceTest, aDisabledSourceRefusesToPlay) {
    AudioSource& source = speaker();
    source.setEnabled(false);
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(world.log().contains("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, playOnActivateStartsWithEachActivation) {
    SceneObject& object = world.createObject("Sleep");
    // Switched off before the source is added, so that clip and playOnActivate are set by the time
    // the first activation happens.
    object.setActive(false);
    auto& source = object.addComponent<AudioSource>();
    source.clip = clipOf(2.0f);
    source.playOnActivate = true;
    EXPECT_FALSE(source.isPlaying());

    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());
    object.setActive(false);
    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());
    // The second activation starts the clip afresh from 0.
    EXPECT_FLOAT_EQ(source.time, 0.0f);
}

TEST_F(AudioSourceTest, soundGoesOnWhileTheGameIsPausedButNotWhileTheSourceIs) {
    AudioSource& source = speaker(4.0f);
    source.play();
    // Stops game time only; the audio clock still moves by 0.25 a step, as the 0.5 below shows.
    Time::setTimeScale(0.0f);
    step(2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time, 0.5f);
    EXPECT_DOUBLE_EQ(Audio::clock(), 0.5);

    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // These two steps must not move the position, so after unPause() one more step gives 0.75 and
    // not 1.25.
    step(2);
    EXPECT_FLOAT_EQ(source.time, 0.5f);
    source.unPause();
    step();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time, 0.75f);
}

TEST_F(AudioSourceTest, theSystemListsLiveSourcesAndACopyStartsSilent) {
    AudioSource& first = speaker(2.0f, "First");
    first.play();
    SceneObject& copy = world.instantiate(first.object());
    // A copy's activation is held back when it is instantiated. Running it here brings the copy
    // into the source list without letting any time pass.
    world.flushActivations();
    auto* copied = copy.getComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->isPlaying());
    // The copy shares the same clip object, but not the playing state.
    EXPECT_EQ(copied->clip, first.clip);
    EXPECT_EQ(audio().sources(), (std::vector<AudioSource*>{&first, copied}));

    world.destroy(first.object());
    // Destruction waits for the frame, so the list shrinks only after this step. The reference to
    // the first source must not be used from here on.
    step();
    EXPECT_EQ(audio().sources(), (std::vector<AudioSource*>{copied}));
}

} // namespace
} // namespace veradell::test
