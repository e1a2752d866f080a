#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class AudioClip;
}

// What the scenes' sounds are made from: they are written sample by sample
// in code, at one sample rate.
namespace content {

constexpr int kSoundSampleRate = 22050;

// A clip of `seconds` of silence named `name`, for a sound to be written into.
std::shared_ptr<engine::AudioClip> silentClip(const char* name, float seconds);
// A clip whose every sample is `sample(t)`, t in seconds from its start, asked
// in order from the first sample to the last (so `sample` may keep state).
std::shared_ptr<engine::AudioClip> writtenClip(const char* name, float seconds,
                                               const std::function<float(float t)>& sample);

// White noise in -1..1 from a fixed seed, so a sound is the same every run.
struct SoundNoise {
    std::uint32_t state = 2463534242u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }
};

} // namespace content
