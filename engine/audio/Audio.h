#pragma once

#include <memory>
#include <string_view>

namespace engine {

class AudioMixer;
class AudioSource;
class AudioSystem;

// Facade over the current world's audio system.
struct Audio {
    // The audio clock, in seconds (unscaled).
    static double clock();
    static AudioSystem& system();
    // Null when no mixer has that name.
    static std::shared_ptr<AudioMixer> mixer(std::string_view name);
    static float gain(const AudioSource& source);
};

} // namespace engine
