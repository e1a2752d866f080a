#pragma once

#include "engine/anim/BonePose.h"
#include "engine/anim/ClipSampling.h"
#include "engine/anim/Skeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A clip tied to one skeleton: each track knows its bone's index and where
// its channels' last samples were, so sampling does no look-ups.
class BoundClip {
public:
    BoundClip() = default;
    // Marks the bones the clip moves animated. A track whose bone is not in
    // the skeleton, or a channel whose keys are out of order or do not match
    // its values, is left out and described in `problems`.
    BoundClip(std::shared_ptr<const AnimationClip> clip, Skeleton& skeleton, std::vector<std::string>& problems);

    const AnimationClip* clip() const { return m_clip.get(); }
    // Writes the clip's pose after playing it for `seconds` (looping or once)
    // over `pose`, for the bones and channels it has.
    void sample(double seconds, bool loop, std::vector<BonePose>& pose);

private:
    struct Track {
        const BoneTrack* track;
        int bone;
        bool position, rotation, scale; // which channels play
        KeyCursor positionKey = 0, rotationKey = 0, scaleKey = 0;
    };

    std::shared_ptr<const AnimationClip> m_clip;
    std::vector<Track> m_tracks;
};

} // namespace engine
