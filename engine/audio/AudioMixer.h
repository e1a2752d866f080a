#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// A named setting of a mixer. The values are what the mixer's groups sound
// like once the snapshot is reached.
class AudioMixerSnapshot {
public:
    std::string name;
    float volume = 1.0f;
    float lowPassHz = 22000.0f; // 22000 leaves the sound open

    // Makes this the mixer's snapshot, blending over `seconds` of unscaled time (0 = at once).
    void transitionTo(float seconds);
    AudioMixer& mixer() const { return *m_mixer; }

private:
    friend class AudioMixer;
    AudioMixerSnapshot(AudioMixer& mixer, std::string snapshotName, float snapshotVolume, float snapshotLowPassHz)
        : name(std::move(snapshotName)), volume(snapshotVolume), lowPassHz(snapshotLowPassHz), m_mixer(&mixer) {}

    AudioMixer* m_mixer;
};

// Groups that sources route to by name, and the snapshot they sound like.
// Made by the audio system, which advances its transitions. A snapshot
// handed out keeps its mixer alive.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> create(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return m_name; }

    void addGroup(std::string group);
    bool routes(std::string_view group) const;
    const std::vector<std::string>& groups() const { return m_groups; }

    // The first snapshot added is the current one from the start.
    std::shared_ptr<AudioMixerSnapshot> addSnapshot(std::string name, float volume = 1.0f, float lowPassHz = 22000.0f);
    std::shared_ptr<AudioMixerSnapshot> findSnapshot(std::string_view name);

    const AudioMixerSnapshot* currentSnapshot() const { return m_current; }
    // 0 when a transition starts, 1 once the current snapshot is reached.
    float transitionProgress() const { return m_progress; }
    // The blend between where the transition started and the current snapshot.
    float volume() const;
    float lowPassHz() const;

    void advance(double seconds);

private:
    friend class AudioMixerSnapshot;
    explicit AudioMixer(std::string name) : m_name(std::move(name)) {}

    std::string m_name;
    std::vector<std::string> m_groups;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> m_snapshots;
    const AudioMixerSnapshot* m_current = nullptr;
    float m_fromVolume = 1.0f;
    float m_fromLowPassHz = 22000.0f;
    float m_progress = 1.0f;
    double m_elapsed = 0.0;
    double m_duration = 0.0;

    void transitionTo(const AudioMixerSnapshot& target, float seconds);
};

} // namespace engine
