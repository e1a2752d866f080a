/*
 * Ties a clip's tracks to bone indices once, so that sampling can go straight to the pose entries.
 * The constructor leaves out what cannot be played and marks the remaining bones animated, without
 * which Skeleton::apply would not write them. sample() relies on those checks and writes only the
 * accepted channels, so the caller's pose must already hold values for the rest.
 */
#include "engine/anim/BoundClip.h"

#include <cmath>

namespace engine {
namespace {

template <typename T>
bool playable(const Channel<T>& channel, const std::string& where, const char* what,
              std::vector<std::string>& problems) {
    // An empty channel simply is not there, so it raises no problem.
    if (channel.empty()) return false;
    bool ordered = true;
    for (std::size_t i = 0; i < channel.times.size(); ++i) {
        const float time = channel.times[i];
        // Times must strictly rise: equal neighbours, as in 0, 0.5, 0.5, would give the sampler a
        // span of zero to divide by.
        if (!std::isfinite(time) || (i > 0 && !(time > channel.times[i - 1]))) ordered = false;
    }
    if (!ordered || channel.values.size() != channel.times.size()) {
        problems.push_back(where + what + " keys must have rising finite times and one value each");
        return false;
    }
    return true;
}

} // namespace

BoundClip::BoundClip(std::shared_ptr<const AnimationClip> clip, Skeleton& skeleton, std::vector<std::string>& problems)
    : m_clip(std::move(clip)) {
    for (const BoneTrack& track : m_clip->tracks) {
        const std::string where = "clip '" + m_clip->name + "', bone '" + track.bone + "': ";
        const int bone = skeleton.boneIndex(track.bone);
        if (bone < 0) {
            problems.push_back(where + "no such bone under the animated object");
            continue;
        }
        // Holds a pointer into the clip's own tracks, which stays valid because m_clip shares
        // ownership of the clip.
        Track bound{&track, bone, playable(track.position, where, "position", problems),
                    playable(track.rotation, where, "rotation", problems),
                    playable(track.scale, where, "scale", problems)};
        if (!bound.position && !bound.rotation && !bound.scale) continue;
        skeleton.markAnimated(static_cast<std::size_t>(bone));
        m_tracks.push_back(bound);
    }
}

// The pose needs an entry for each bone of the skeleton. Not const, because sampling moves the key
// cursors.
void BoundClip::sample(double seconds, bool loop, std::vector<BonePose>& pose) {
    const float time = clipTime(*m_clip, seconds, loop);
    for (Track& t : m_tracks) {
        BonePose& out = pose[static_cast<std::size_t>(t.bone)];
        if (t.position) out.position = sampleChannel(t.track->position, time, t.positionKey);
        if (t.rotation) out.rotation = sampleChannel(t.track->rotation, time, t.rotationKey);
        if (t.scale) out.scale = sampleChannel(t.track->scale, time, t.scaleKey);
    }
}

} // namespace engine
