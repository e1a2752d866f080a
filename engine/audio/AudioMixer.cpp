/*
 * Blends a mixer's volume and low-pass cutoff toward its current snapshot. A transition stores the
 * values it leaves from and resets the progress, advance() moves the progress on, and volume() and
 * lowPassHz() interpolate when asked.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/math/Scalar.h"

#include <algorithm>

namespace engine {

void AudioMixerSnapshot::transitionTo(float seconds) { m_mixer->transitionTo(*this, seconds); }

std::shared_ptr<AudioMixer> AudioMixer::create(std::string name) {
    return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

void AudioMixer::addGroup(std::string group) {
    if (!routes(group)) m_groups.push_back(std::move(group));
}

bool AudioMixer::routes(std::string_view group) const {
    return std::find(m_groups.begin(), m_groups.end(), group) != m_groups.end();
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::addSnapshot(std::string name, float volume, float lowPassHz) {
    m_snapshots.push_back(
        std::unique_ptr<AudioMixerSnapshot>(new AudioMixerSnapshot(*this, std::move(name), volume, lowPassHz)));
    AudioMixerSnapshot* added = m_snapshots.back().get();
    // The progress starts at 1, so the first snapshot's values apply in full without a blend.
    if (!m_current) m_current = added;
    // This pointer shares the mixer's ownership count but points at the snapshot. It needs the
    // mixer to be held by a shared_ptr already, which create() ensures.
    return {shared_from_this(), added};
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::findSnapshot(std::string_view name) {
    for (const auto& snapshot : m_snapshots)
        if (snapshot->name == name) return {shared_from_this(), snapshot.get()};
    return nullptr;
}

float AudioMixer::volume() const {
    if (!m_current) return 1.0f;
    return math::lerp(m_fromVolume, m_current->volume, m_progress);
}

float AudioMixer::lowPassHz() const {
    if (!m_current) return 22000.0f;
    return math::lerp(m_fromLowPassHz, m_current->lowPassHz, m_progress);
}

void AudioMixer::transitionTo(const AudioMixerSnapshot& target, float seconds) {
    // An interrupted transition carries on from where the blend is now.
    m_fromVolume = volume();
    // Both starting values must be read before m_current and m_progress change, since they are
    // computed from them. Halfway from 1 to 0, the new blend starts at 0.5.
    m_fromLowPassHz = lowPassHz();
    m_current = &target;
    m_duration = std::max(seconds, 0.0f);
    m_elapsed = 0.0;
    m_progress = m_duration > 0.0 ? 0.0f : 1.0f;
}

void AudioMixer::advance(double seconds) {
    if (m_progress >= 1.0f) return;
    m_elapsed += seconds;
    m_progress = m_elapsed >= m_duration ? 1.0f : static_cast<float>(m_elapsed / m_duration);
}

} // namespace engine
