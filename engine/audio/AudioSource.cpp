/*
 * Tracks the playback position of a source's own clip and of the one-shots layered over it,
 * without producing sound itself. play() and playOneShot() record what should sound, and advance()
 * then moves the positions on and drops whatever has run out. The public clip and time can be
 * changed from outside at any moment, so the private state remembers which clip was started and
 * where playback left the position, and the two are compared to notice a change.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"

#include <algorithm>

namespace engine {

bool AudioSource::isPlaying() const {
    // Swapping the clip stops the one that was playing.
    return m_state.playing && !m_state.paused && clip == m_state.playingClip;
}

void AudioSource::play() {
    if (!object().activeInHierarchy() || !enabled()) {
        world().log().write(LogLevel::Warning, "Can not play a disabled audio source", this);
        return;
    }
    if (!clip) return;
    // The position the old clip reached is not the new clip's.
    if (m_state.playingClip && clip != m_state.playingClip && time == m_state.playedTime) time = 0.0f;
    m_state.playing = true;
    m_state.paused = false;
    m_state.playingClip = clip;
    m_state.playedTime = time;
}

void AudioSource::stop() {
    endClip();
    m_state.oneShots.clear();
}

// Ends only the source's own clip, so one-shots play on when it runs out. The scheduled end goes
// too, or it would cut off a later play.
void AudioSource::endClip() {
    m_state.playing = false;
    m_state.paused = false;
    m_state.playingClip.reset();
    m_state.scheduledEnd.reset();
    time = 0.0f;
}

void AudioSource::pause() {
    if (m_state.playing || !m_state.oneShots.empty()) m_state.paused = true;
}

void AudioSource::unPause() { m_state.paused = false; }

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    if (!shot) {
        world().log().write(LogLevel::Error, "playOneShot was given no clip", this);
        return;
    }
    if (!object().activeInHierarchy() || !enabled()) {
        world().log().write(LogLevel::Warning, "Can not play a disabled audio source", this);
        return;
    }
    m_state.oneShots.push_back({std::move(shot), volumeScale, 0.0f});
}

void AudioSource::advance(double seconds, double dspTime) {
    // A pause also holds back the scheduled end: one that passes meanwhile takes effect on the
    // first advance after unPause().
    if (m_state.paused) return;
    const float step = static_cast<float>(seconds) * pitch;

    if (m_state.playing) {
        // playingClip is set while playing, so a clip reset to null also ends here and the other
        // branch can read its length.
        if (clip != m_state.playingClip) {
            endClip();
        } else {
            time += step;
            const float length = clip->length;
            if (loop && length > 0.0f)
                time = math::repeat(time, length);
            else if (time >= length || time < 0.0f)
                endClip();
            // Lets play() tell a position left by playback from one set by the caller. If the old
            // clip reached 3.2 and time still reads 3.2 after a swap, the new clip starts at 0; a
            // time set to 5 is kept.
            m_state.playedTime = time;
        }
    }
    if (m_state.scheduledEnd && dspTime >= *m_state.scheduledEnd) endClip();

    // One-shots share the source's current pitch. With a negative pitch, one that has just started
    // falls below 0 and is removed.
    for (OneShot& shot : m_state.oneShots) shot.time += step;
    std::erase_if(m_state.oneShots, [](const OneShot& s) { return s.time >= s.clip->length || s.time < 0.0f; });
}

void AudioSource::onCreate() {
    if (auto* audio = world().findSystem<AudioSystem>()) audio->registerSource(*this);
}

void AudioSource::onEnable() {
    if (playOnActivate) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    if (auto* audio = world().findSystem<AudioSystem>()) audio->unregisterSource(*this);
}

void AudioSource::describe(FieldWriter& out) const {
    out.text("clip", clip ? clip->name : std::string());
    out.boolean("isPlaying", isPlaying());
    out.number("volume", volume);
    out.boolean("loop", loop);
}

} // namespace engine
