/*
 * Makes audio clips in memory, first as silence and then, if asked, filled from a function of
 * time.
 */
#include "content/SoundMaking.h"

#include "engine/audio/AudioClip.h"

namespace content {

std::shared_ptr<engine::AudioClip> silentClip(const char* name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = seconds;
    clip->frequency = kSoundSampleRate;
    // The sample count is cut to a whole number: 2.5 seconds gives 55125 samples.
    clip->samples.assign(static_cast<std::size_t>(seconds * kSoundSampleRate), 0.0f);
    return clip;
}

std::shared_ptr<engine::AudioClip> writtenClip(const char* name, float seconds,
                                               const std::function<float(float t)>& sample) {
    std::shared_ptr<engine::AudioClip> clip = silentClip(name, seconds);
    // Time comes from the index, not from a running sum, so rounding errors do not pile up.
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = sample(static_cast<float>(i) / kSoundSampleRate);
    return clip;
}

} // namespace content
