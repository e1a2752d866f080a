/*
 * Drives audio once per frame and works out how loud each source is. afterFrame() moves the clock,
 * then the mixers, then the sources, all by the same unscaled delta. Sources and listeners
 * register themselves, while mixers are owned here and looked up by name.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"

#include <algorithm>

namespace engine {

void AudioSystem::afterFrame(World& world) {
    const double seconds = world.time().unscaledDelta;
    // The clock moves first, so sources compare their scheduled end with the time at the end of
    // this step.
    m_dspTime += seconds;
    for (const auto& mixer : m_mixers) mixer->advance(seconds);
    for (AudioSource* source : m_sources.items()) source->advance(seconds, m_dspTime);
}

void AudioSystem::registerSource(AudioSource& source) { m_sources.add(source); }

void AudioSystem::unregisterSource(AudioSource& source) { m_sources.remove(source); }

std::vector<AudioSource*> AudioSystem::sources() const { return m_sources.items(); }

void AudioSystem::registerListener(AudioListener& listener) { m_listeners.add(listener); }

void AudioSystem::unregisterListener(AudioListener& listener) { m_listeners.remove(listener); }

AudioListener* AudioSystem::listener() const {
    auto listeners = m_listeners.items();
    return listeners.empty() ? nullptr : listeners.front();
}

std::shared_ptr<AudioMixer> AudioSystem::addMixer(std::string name) {
    m_mixers.push_back(AudioMixer::create(std::move(name)));
    return m_mixers.back();
}

std::shared_ptr<AudioMixer> AudioSystem::findMixer(std::string_view name) const {
    for (const auto& mixer : m_mixers)
        if (mixer->name() == name) return mixer;
    return nullptr;
}

float AudioSystem::computeGain(const AudioSource& source) const {
    if (source.mute) return 0.0f;
    float rollOff = 1.0f;
    if (const AudioListener* heard = listener()) {
        const float distance = Vec3::distance(source.transform().position(), heard->transform().position());
        // Testing maxDistance first means the division below is reached only when maxDistance
        // exceeds minDistance, so it never divides by zero. With distances 1 and 500, a source
        // 250.5 away gets 249.5 / 499 = 0.5; a spatialBlend of 0.5 then raises that to 0.75.
        if (distance >= source.maxDistance)
            rollOff = 0.0f;
        else if (distance > source.minDistance)
            rollOff = (source.maxDistance - distance) / (source.maxDistance - source.minDistance);
    }
    const float blend = math::clamp01(source.spatialBlend);
    float gain = math::clamp01(source.volume) * math::lerp(1.0f, rollOff, blend);
    // The first mixer that has the group decides, even if a later one lists the same name. A group
    // no mixer has leaves the gain unchanged.
    if (!source.outputGroup.empty())
        for (const auto& mixer : m_mixers)
            if (mixer->routes(source.outputGroup)) {
                gain *= mixer->volume();
                break;
            }
    return gain;
}

} // namespace engine
