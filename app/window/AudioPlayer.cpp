/*
 * Mirrors the engine's audio sources into OpenAL voices once per update. Each source gets a
 * Player, holding one voice for its main clip and one for each one-shot; placementOf works out
 * gain, pitch and direction once, and playMain and playShots apply them through place. Voices get
 * their sample data from bufferOf, which keeps one OpenAL buffer per clip, and sweepBuffers later
 * frees those whose clip has died. Everything depends on m_context: when it is null, update and
 * the destructor return at once.
 */
#include "app/window/AudioPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace app {
namespace {

// How far OpenAL may drift from the engine's playback position, in seconds,
// before it is put back.
constexpr float kDriftTolerance = 0.15f;
// Free the buffers of clips nobody holds this often, in frames.
constexpr std::size_t kSweepInterval = 600;

// The preset value means that a query OpenAL rejects reads as stopped, since a failed call leaves
// the variable untouched.
ALint sourceState(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Engine playback position minus OpenAL's, the short way round for a loop.
float drift(float engineTime, float alTime, float length, bool loop) {
    float difference = engineTime - alTime;
    // With a 10 s loop, the engine at 0.1 and OpenAL at 9.9, the difference is -9.8, which is
    // below -5 and becomes 0.2: OpenAL is slightly behind, not almost a whole loop ahead.
    if (loop && length > 0.0f) {
        difference = std::fmod(difference, length);
        if (difference > length * 0.5f) difference -= length;
        if (difference < -length * 0.5f) difference += length;
    }
    return difference;
}

} // namespace

// Ends with device and context both set or both null, so the other methods need to test only
// m_context.
AudioPlayer::AudioPlayer(engine::Logger& log) : m_log(log) {
    m_device = alcOpenDevice(nullptr);
    if (!m_device) {
        m_log.write(engine::LogLevel::Info, "No sound device: the game plays silent");
        return;
    }
    m_context = alcCreateContext(m_device, nullptr);
    if (!m_context || !alcMakeContextCurrent(m_context)) {
        // A context that could not be made current still has to go before its device, because
        // OpenAL will not close a device that has contexts.
        if (m_context) alcDestroyContext(m_context);
        m_context = nullptr;
        alcCloseDevice(m_device);
        m_device = nullptr;
        m_log.write(engine::LogLevel::Info, "The sound device would not start: the game plays silent");
        return;
    }
    const ALCchar* name = alcGetString(m_device, ALC_DEVICE_SPECIFIER);
    m_log.write(engine::LogLevel::Info, std::string("Sound: ") + (name ? name : "the default device"));
}

// The order matters: voices go before buffers, because OpenAL refuses to delete a buffer still
// attached to a source, and both need the context current. The device closes last.
AudioPlayer::~AudioPlayer() {
    if (!m_context) return;
    for (auto& [key, player] : m_players) release(player);
    for (auto& [key, buffer] : m_buffers) alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

void AudioPlayer::update(const engine::AudioSystem& audio) {
    if (!m_context) return;
    std::unordered_set<const engine::AudioSource*> present;
    for (engine::AudioSource* source : audio.sources()) {
        // A source seen for the first time gets an empty Player, which also fails the check below
        // and so is bound to the source there.
        Player& player = m_players[source];
        // A source that died may have left its address to a new one.
        if (player.source.get() != source) {
            release(player);
            player.source = source;
        }
        present.insert(source);
        const Placement placement = placementOf(audio, *source);
        playMain(player, *source, placement);
        playShots(player, *source, placement);
    }
    // Players whose source was not listed this time are silenced and dropped. The key is only
    // compared as an address here, never dereferenced, as the source may be gone.
    for (auto it = m_players.begin(); it != m_players.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        release(it->second);
        it = m_players.erase(it);
    }
    if (++m_updatesSinceSweep >= kSweepInterval) sweepBuffers();
}

AudioPlayer::Placement AudioPlayer::placementOf(const engine::AudioSystem& audio,
                                                const engine::AudioSource& source) const {
    // The audio system's gain already carries the roll-off with distance;
    // OpenAL only pans, from a point around the listener.
    Placement placement{audio.computeGain(source), std::max(source.pitch, 0.01f), {0.0f, 0.0f, 0.0f}};
    // Without a listener, or with a blend of zero, the position stays at the origin. Voices are
    // listener-relative, so that is the listener's own position and the sound is not panned.
    const engine::AudioListener* listener = audio.listener();
    const float blend = engine::math::clamp01(source.spatialBlend);
    if (listener && blend > 0.0f) {
        const engine::Transform& ear = listener->transform();
        // Only the direction counts: the vector is cut to length one and then scaled by the blend.
        // A source straight along the listener's local +z, 20 units off with blend 0.5, gives (0,
        // 0, 0.5) here and (0, 0, -0.5) for OpenAL.
        const engine::Vec3 local =
            ear.inverseTransformDirection(source.transform().position() - ear.position()).normalized() * blend;
        // OpenAL is right-handed, facing -z.
        placement.position[0] = local.x;
        placement.position[1] = local.y;
        placement.position[2] = -local.z;
    }
    return placement;
}

// Brings the main voice in line with the source: pause and silence are settled first, then the
// voice is restarted, resumed or nudged back to the engine's position.
void AudioPlayer::playMain(Player& player, const engine::AudioSource& source, const Placement& placement) {
    Voice& voice = player.main;
    if (source.isPaused()) {
        if (voice.source && sourceState(voice.source) == AL_PLAYING) alSourcePause(voice.source);
        return;
    }
    const bool audible = source.isPlaying() && source.clip && source.clip->hasSamples();
    if (!audible) {
        // The OpenAL source is kept for reuse; clearing active makes the next audible frame go
        // through start.
        if (voice.source) alSourceStop(voice.source);
        voice.active = false;
        return;
    }
    // A clear step back in time means the source was played again. With lastTime 3.0, a time of
    // 1.0 restarts the voice (1.15 < 3.0), while 2.9 does not (3.05).
    const bool restart = !voice.active || voice.clip != source.clip || source.time + kDriftTolerance < voice.lastTime;
    if (restart) {
        // If no voice could be had, active stays false and the next frame tries again.
        voice.active = start(voice, source.clip, source.time);
    } else if (const ALint state = sourceState(voice.source); state == AL_PAUSED) {
        alSourcef(voice.source, AL_SEC_OFFSET, source.time);
        alSourcePlay(voice.source);
    } else if (state == AL_PLAYING) {
        ALfloat offset = 0.0f;
        alGetSourcef(voice.source, AL_SEC_OFFSET, &offset);
        // Smaller differences are left alone, since moving the offset of a playing voice can be
        // heard.
        if (std::abs(drift(source.time, offset, source.clip->length, source.loop)) > kDriftTolerance)
            alSourcef(voice.source, AL_SEC_OFFSET, source.time);
    }
    // A voice that reached its end stays stopped until the source starts again.
    voice.lastTime = source.time;
    // After a failed start there may be no OpenAL source to set.
    if (voice.source) place(voice, placement, 1.0f, source.loop);
}

// Carries running one-shots over from the last frame, starts the new ones and releases those that
// are gone. player.shots and player.traces are replaced together, so index i means the same shot
// in both.
void AudioPlayer::playShots(Player& player, const engine::AudioSource& source, const Placement& placement) {
    std::vector<ShotTrace> traces;
    for (const engine::OneShot& shot : source.oneShots()) traces.push_back({shot.clip.get(), shot.time});
    const std::vector<int> matches = matchOneShots(player.traces, traces);

    std::vector<Voice> voices(traces.size());
    std::vector<bool> kept(player.shots.size(), false);
    for (std::size_t i = 0; i < traces.size(); ++i) {
        const engine::OneShot& shot = source.oneShots()[i];
        if (matches[i] >= 0) {
            const auto earlier = static_cast<std::size_t>(matches[i]);
            // Moving a Voice only copies its source name, so the old entry still holds it. The
            // kept flag stops the loop below from deleting a source that is now in use.
            voices[i] = std::move(player.shots[earlier]);
            kept[earlier] = true;
        } else if (shot.clip->hasSamples()) {
            start(voices[i], shot.clip, shot.time);
        }
        Voice& voice = voices[i];
        // A clip without samples, or a shot that got no voice, keeps an empty entry so that the
        // indices still line up. It is matched again next frame and stays silent.
        if (!voice.source) continue;
        place(voice, placement, shot.volumeScale, false);
        const ALint state = sourceState(voice.source);
        if (source.isPaused() && state == AL_PLAYING) alSourcePause(voice.source);
        if (!source.isPaused() && state == AL_PAUSED) alSourcePlay(voice.source);
    }
    // Voice has no destructor that frees its OpenAL source, so leftovers must be released before
    // the vector is overwritten.
    for (std::size_t j = 0; j < player.shots.size(); ++j)
        if (!kept[j]) release(player.shots[j]);
    player.shots = std::move(voices);
    player.traces = std::move(traces);
}

// Points the voice at the clip and plays it from the given time, creating the OpenAL source on
// first use. Returns false only when no source could be created.
bool AudioPlayer::start(Voice& voice, const std::shared_ptr<const engine::AudioClip>& clip, float time) {
    if (!voice.source) {
        // Clears any older error, so that the check below speaks of alGenSources alone.
        alGetError();
        alGenSources(1, &voice.source);
        if (alGetError() != AL_NO_ERROR) {
            voice.source = 0;
            if (!m_reportedVoiceShortage)
                m_log.write(engine::LogLevel::Warning, "OpenAL has no more voices: some sounds stay silent");
            m_reportedVoiceShortage = true;
            return false;
        }
        // The audio system's gain already rolls off with distance.
        alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.0f);
        // Positions from placementOf are offsets from the listener, not world coordinates.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    // OpenAL rejects a new buffer on a source that is playing or paused.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(bufferOf(clip)));
    alSourcef(voice.source, AL_SEC_OFFSET, std::max(time, 0.0f));
    alSourcePlay(voice.source);
    // Holding the clip keeps it from expiring, and with it the buffer this voice plays from.
    voice.clip = clip;
    voice.lastTime = time;
    return true;
}

void AudioPlayer::place(const Voice& voice, const Placement& placement, float gainScale, bool loop) const {
    // OpenAL refuses a negative gain and would keep the previous one.
    alSourcef(voice.source, AL_GAIN, std::max(placement.gain * gainScale, 0.0f));
    alSourcef(voice.source, AL_PITCH, placement.pitch);
    alSourcefv(voice.source, AL_POSITION, placement.position);
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// Resetting the voice also lets go of its clip. A voice without a source passes through unharmed,
// so releasing twice does nothing more.
void AudioPlayer::release(Voice& voice) {
    if (voice.source) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    voice = Voice{};
}

void AudioPlayer::release(Player& player) {
    release(player.main);
    for (Voice& voice : player.shots) release(voice);
    player.shots.clear();
    player.traces.clear();
}

// Returns the clip's buffer, filling it on first use. The map is keyed by address, which a new
// clip may inherit from a dead one, so the weak pointer must still lead to this very clip before
// the buffer is reused.
ALuint AudioPlayer::bufferOf(const std::shared_ptr<const engine::AudioClip>& clip) {
    Buffer& buffer = m_buffers[clip.get()];
    if (buffer.name && buffer.clip.lock() == clip) return buffer.name;
    if (buffer.name) alDeleteBuffers(1, &buffer.name);
    // Samples are clamped before scaling, so that 1.5 becomes 32767 instead of overflowing; 0.5
    // becomes 16384. alBufferData copies the data, so pcm can go afterwards.
    std::vector<std::int16_t> pcm(clip->samples.size());
    std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alGenBuffers(1, &buffer.name);
    alBufferData(buffer.name, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 std::max(clip->frequency, 1));
    buffer.clip = clip;
    return buffer.name;
}

void AudioPlayer::sweepBuffers() {
    m_updatesSinceSweep = 0;
    // Voices hold their clips, so an expired clip's buffer is attached to none.
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace app
