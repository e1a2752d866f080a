#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/RefList.h"
#include "engine/core/System.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

// The audio clock and everything that plays on it. The clock runs on
// unscaled time, so sound and mixer transitions go on while the game is
// paused. Headless the playback state is tracked exactly; the window's
// player reads sources(), computeGain() and the mixers to make the sound.
class AudioSystem : public System {
public:
    // Seconds of audio clock since the world began.
    double dspTime() const { return m_dspTime; }

    void afterFrame(World& world) override;

    void registerSource(AudioSource& source);
    void unregisterSource(AudioSource& source);
    // Every source created in the world, playing or not, in creation order.
    std::vector<AudioSource*> sources() const;

    void registerListener(AudioListener& listener);
    void unregisterListener(AudioListener& listener);
    // The first enabled listener, or null.
    AudioListener* listener() const;

    std::shared_ptr<AudioMixer> addMixer(std::string name);
    std::shared_ptr<AudioMixer> findMixer(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixer>>& mixers() const { return m_mixers; }

    // The gain the source is heard with: its volume times a blend, by
    // spatialBlend, of 1 (2D) and a linear roll-off from 1 at minDistance to
    // 0 at maxDistance from the listener (no listener: heard as at the
    // listener), times the volume of the mixer its group routes to.
    float computeGain(const AudioSource& source) const;

private:
    double m_dspTime = 0.0;
    RefList<AudioSource> m_sources;
    RefList<AudioListener> m_listeners;
    std::vector<std::shared_ptr<AudioMixer>> m_mixers;
};

} // namespace engine
