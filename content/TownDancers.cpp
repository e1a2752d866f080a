/*
 * Synthesises a short looping dance tune and sets up the dancers and the speaker it plays from.
 * plazaDanceMusic mixes bass, scrapes and melody into one silent clip by adding samples, and the
 * finished clip is kept for later calls. addTownDancers starts the spawner, then hangs an audio
 * source with that clip under the speaker.
 */
#include "content/TownDancers.h"

#include "content/PlayerKit.h"
#include "content/SoundMaking.h"
#include "content/TownPeople.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace content {
namespace {

constexpr engine::Vec3 kMusicSpot{0.0f, 0.0f, 13.5f};
constexpr float kBeat = 0.6f; // 100 beats a minute
constexpr int kBars = 4;

// A plucked note: a quick attack, then a decay, its overtones fading faster.
void addNote(engine::AudioClip& clip, float at, float seconds, float hz, float level) {
    // Times become sample positions. The loop also stops at the end of the clip, so a note that
    // runs over is cut short instead of writing past the buffer.
    const auto first = static_cast<std::size_t>(at * kSoundSampleRate);
    const auto count = static_cast<std::size_t>(seconds * kSoundSampleRate);
    for (std::size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / kSoundSampleRate;
        const float phase = 2.0f * engine::math::kPi * hz * t;
        // The level climbs for 5 milliseconds, which avoids a click, then decays. At the note's
        // end the decay is exp(-6), about 0.0025, so stopping there is close to silence.
        const float envelope = std::min(1.0f, t / 0.005f) * std::exp(-t * 6.0f / seconds);
        const float tone = std::sin(phase) + 0.3f * std::exp(-t * 12.0f) * std::sin(3.0f * phase);
        clip.samples[first + i] += level * envelope * tone;
    }
}

// The guiro: a short scrape of noise that rises and dies.
void addScrape(engine::AudioClip& clip, float at, float seconds, float level, SoundNoise& noise) {
    const auto first = static_cast<std::size_t>(at * kSoundSampleRate);
    const auto count = static_cast<std::size_t>(seconds * kSoundSampleRate);
    for (std::size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(count);
        // The ridges swing between 0.2 and 1.0 ninety times a second. The factor along * (1 -
        // along) * 4 below is zero at the start and peaks at 1 halfway.
        const float ridges = 0.6f + 0.4f * std::sin(2.0f * engine::math::kPi * 90.0f * along * seconds);
        clip.samples[first + i] += level * along * (1.0f - along) * 4.0f * ridges * noise.next();
    }
}

// Twelve semitones double the pitch: 3 gives about 523 Hz and -33 about 65 Hz.
float noteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

} // namespace

std::shared_ptr<const engine::AudioClip> plazaDanceMusic() {
    static const std::shared_ptr<const engine::AudioClip> clip = [] {
        // Four bars of four 0.6-second beats make 9.6 seconds, exactly the length the loops below
        // fill, so the rhythm carries on across the loop point.
        std::shared_ptr<engine::AudioClip> made = silentClip("PlazaCumbia", kBeat * 4.0f * kBars);
        SoundNoise noise;
        // C, G, G, C: the bass plays each bar's root and fifth.
        const int roots[kBars] = {-33, -38, -38, -33};
        // The tune, in eighths, from C major's pentatonic; 99 rests.
        const int tune[kBars][8] = {{3, 7, 10, 7, 12, 10, 7, 99},
                                    {5, 10, 14, 10, 12, 10, 7, 5},
                                    {2, 5, 10, 5, 7, 5, 2, 99},
                                    {3, 7, 10, 12, 15, 12, 10, 99}};
        for (int bar = 0; bar < kBars; ++bar) {
            const float start = static_cast<float>(bar) * 4.0f * kBeat;
            for (int beat = 0; beat < 4; ++beat) {
                const float at = start + static_cast<float>(beat) * kBeat;
                // Beats 0 and 2 play the root, beats 1 and 3 the fifth, seven semitones higher.
                // The two scrapes follow 0.3 and 0.45 seconds into the beat.
                addNote(*made, at, kBeat * 0.9f, noteHz(roots[bar] + (beat % 2 ? 7 : 0)), 0.35f);
                addScrape(*made, at + kBeat * 0.5f, kBeat * 0.3f, 0.12f, noise);
                addScrape(*made, at + kBeat * 0.75f, kBeat * 0.2f, 0.08f, noise);
            }
            // Eighths are 0.3 seconds apart and sound for 0.27, which leaves a small gap between
            // notes.
            for (int eighth = 0; eighth < 8; ++eighth)
                if (tune[bar][eighth] != 99)
                    addNote(*made, start + static_cast<float>(eighth) * kBeat * 0.5f, kBeat * 0.45f,
                            noteHz(tune[bar][eighth]), 0.18f);
        }
        return made;
    }();
    return clip;
}

veradell::game::NPCManagerv2& addTownDancers(engine::World& world, engine::SceneObject& root) {
    using veradell::game::NPCcontroller;
    auto& spawner =
        addNpcSpawner(world, "npcs/town-dancers.json", root, NPCcontroller::NPCmode::Dancing, "NPCManagerDancers");

    // The box is 0.6 high and centred at 0.3, so it stands on the ground.
    engine::SceneObject& speaker = block(world, "DanceSpeaker", kMusicSpot + engine::Vec3(0.0f, 0.3f, 0.0f),
                                         {0.4f, 0.6f, 0.35f}, engine::Color(0.12f, 0.12f, 0.14f));
    // Filled before it is activated, so it starts playing as it comes on.
    engine::SceneObject& source = world.createObject("DanceMusic", &speaker.transform());
    source.setActive(false);
    auto& music = source.addComponent<engine::AudioSource>();
    music.clip = plazaDanceMusic();
    music.loop = true;
    music.volume = 0.25f;
    music.spatialBlend = 1.0f;
    music.minDistance = 3.0f;
    music.maxDistance = 25.0f;
    music.playOnActivate = true;
    source.setActive(true);
    return spawner;
}

} // namespace content
