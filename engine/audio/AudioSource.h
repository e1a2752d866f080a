#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A clip fired with playOneShot: it plays over the source's own clip, with
// its own position, until its end.
struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1.0f;
    float time = 0.0f;
};

// Plays clips at its object. The audio system advances it on the audio clock
// (unscaled, so it goes on while the game is paused) times the pitch. The
// fields are what the window's player reads to make the sound.
class AudioSource : public ComponentOf<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0.0f; // 0 = 2D, 1 = fully 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool playOnActivate = false;
    std::string outputGroup; // mixer group; empty = straight to the output
    // Playback position in seconds. A position set before play() is where that
    // play starts; a swapped clip otherwise starts from 0.
    float time = 0.0f;

    // True while the clip plays; false while paused. One-shots do not count.
    bool isPlaying() const;
    bool isPaused() const { return m_state.paused; }
    // Plays the clip from `time`. Does nothing without a clip; warns on a disabled source.
    void play();
    // Stops the clip and every one-shot, and puts the position back to 0.
    void stop();
    void pause();
    void unPause();
    void playOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
    const std::vector<OneShot>& oneShots() const { return m_state.oneShots; }
    // The clip stops when the audio clock reaches dspTime.
    void setScheduledEndTime(double dspTime) { m_state.scheduledEnd = dspTime; }
    std::optional<double> scheduledEndTime() const { return m_state.scheduledEnd; }

    // Called by the audio system: moves playback on by `seconds` of audio
    // clock that now reads `dspTime`.
    void advance(double seconds, double dspTime);

    void describe(FieldWriter& out) const override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    // Playback belongs to one instance: a copy of the source starts silent.
    struct State {
        bool playing = false;
        bool paused = false;
        std::shared_ptr<const AudioClip> playingClip;
        float playedTime = 0.0f; // where playback of playingClip left `time`
        std::optional<double> scheduledEnd;
        std::vector<OneShot> oneShots;

        State() = default;
        State(const State&) {}
        State& operator=(const State&) = default;
    };

    void endClip();

    State m_state;
};

} // namespace engine
