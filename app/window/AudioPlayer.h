#pragma once

#include "app/window/OneShotMatch.h"
#include "engine/core/Ref.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
struct AudioClip;
class AudioSource;
class AudioSystem;
class Logger;
} // namespace engine

namespace app {

// Plays what the world's audio sources describe through OpenAL: each
// source's clip and one-shots, with its pitch, its loop flag, the gain the
// audio system computes (volume, spatial roll-off to the max distance,
// mixer) and, for spatial sources, the direction from the listener. The
// engine's playback position leads: OpenAL follows it when the source starts,
// resumes or drifts. Without a sound device it stays silent: that is logged
// once and is no error.
class AudioPlayer {
public:
    explicit AudioPlayer(engine::Logger& log);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    bool hasDevice() const { return m_context != nullptr; }
    // Makes the sound the sources describe after this frame.
    void update(const engine::AudioSystem& audio);

private:
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const engine::AudioClip> clip;
        float lastTime = 0.0f;
        bool active = false;
    };
    struct Player {
        engine::Ref<engine::AudioSource> source;
        Voice main;
        std::vector<Voice> shots;
        std::vector<ShotTrace> traces; // the shots as last frame saw them
    };
    struct Placement {
        float gain;
        float pitch;
        float position[3];
    };
    struct Buffer {
        std::weak_ptr<const engine::AudioClip> clip;
        ALuint name = 0;
    };

    Placement placementOf(const engine::AudioSystem& audio, const engine::AudioSource& source) const;
    void playMain(Player& player, const engine::AudioSource& source, const Placement& placement);
    void playShots(Player& player, const engine::AudioSource& source, const Placement& placement);
    bool start(Voice& voice, const std::shared_ptr<const engine::AudioClip>& clip, float time);
    void place(const Voice& voice, const Placement& placement, float gainScale, bool loop) const;
    void release(Voice& voice);
    void release(Player& player);
    ALuint bufferOf(const std::shared_ptr<const engine::AudioClip>& clip);
    void sweepBuffers();

    engine::Logger& m_log;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    std::unordered_map<const engine::AudioSource*, Player> m_players;
    std::unordered_map<const engine::AudioClip*, Buffer> m_buffers;
    std::size_t m_updatesSinceSweep = 0;
    bool m_reportedVoiceShortage = false;
};

} // namespace app
