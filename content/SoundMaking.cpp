#include "content/SoundMaking.h"

#include "engine/audio/AudioClip.h"

namespace content {

std::shared_ptr<engine::AudioClip> silentClip(const char* name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = seconds;
    clip->frequency = kSoundSampleRate;
    clip->samples.assign(static_cast<std::size_t>(seconds * kSoundSampleRate), 0.0f);
    return clip;
}

} // namespace content
