#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <string>
#include <vector>

namespace engine {

enum class Interpolation { Linear, Step };

// Sampled values of one property over time: keys in increasing time, one
// value per key. Linear keys blend (rotations by shortest-path slerp), step
// keys hold their value until the next key. Before the first key the first
// value holds, after the last the last one.
template <typename T>
struct Channel {
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<T> values;

    bool empty() const { return times.empty(); }
};

// What a clip does to one bone, found by the bone object's name. A channel
// left empty leaves that part of the bone's local pose alone.
struct BoneTrack {
    std::string bone;
    Channel<Vec3> position;
    Channel<Quat> rotation;
    Channel<Vec3> scale;
};

// A named moment of a clip ("Footstep", "Hit"), reported to the game when the
// clip's playback passes it.
struct ClipEvent {
    float time = 0.0f; // seconds within the clip
    std::string name;
    int argument = 0;
};

// A clip of sampled keyframes for a skeleton's bones, in local space.
struct AnimationClip {
    std::string name;
    float length = 0.0f; // seconds; the last key's time unless set longer
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<ClipEvent> events; // in time order
};

} // namespace engine
