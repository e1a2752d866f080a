#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip;

// What loading a clip gave: the clip, or a message naming the file and the fault.
struct AudioClipLoad {
    std::shared_ptr<AudioClip> clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

// A sound asset. Headless content may give only a name and a length; clips
// that carry sound keep it as mono samples in -1..1 (stereo files are mixed
// down; `channels` still tells what the source had).
struct AudioClip {
    std::string name;
    float length = 0.0f; // seconds
    int frequency = 44100;
    int channels = 1;
    std::vector<float> samples;

    bool hasSamples() const { return !samples.empty(); }

    // A sine at `hz`, full scale.
    static std::shared_ptr<AudioClip> tone(std::string name, float hz, float seconds, int frequency = 22050);
    // 8- or 16-bit PCM, mono or stereo, RIFF/WAVE. The clip is named after the file's stem.
    static AudioClipLoad loadWav(const std::filesystem::path& path);
};

} // namespace engine
