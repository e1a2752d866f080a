/*
 * Turns a play time into a time within the clip and reads channel values there, blending between
 * neighbouring keys unless the channel is stepped.
 */
#include "engine/anim/ClipSampling.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The key k with times[k] <= time < times[k + 1], for a time strictly
// inside the keys.
std::size_t keyBefore(const std::vector<float>& times, float time, KeyCursor& cursor) {
    const std::size_t last = times.size() - 1;
    // Starts over when time has gone back, as after a loop. With times 0, 1, 2, 3 and time 2.5 the
    // cursor walks from 0 to 2.
    if (cursor >= last || times[cursor] > time) cursor = 0;
    while (cursor + 1 < last && times[cursor + 1] <= time) ++cursor;
    return cursor;
}

template <typename T, typename Mix>
T sample(const Channel<T>& channel, float time, KeyCursor& cursor, Mix mix) {
    const std::vector<float>& times = channel.times;
    // Times outside the keys hold the end values. This also settles single-key channels, so
    // keyBefore() has two keys or more.
    if (time <= times.front()) return channel.values.front();
    if (time >= times.back()) return channel.values[times.size() - 1];
    const std::size_t key = keyBefore(times, time, cursor);
    if (channel.interpolation == Interpolation::Step) return channel.values[key];
    const float span = times[key + 1] - times[key];
    return mix(channel.values[key], channel.values[key + 1], (time - times[key]) / span);
}

} // namespace

Vec3 sampleChannel(const Channel<Vec3>& channel, float time, KeyCursor& cursor) {
    return sample(channel, time, cursor, Vec3::lerpUnclamped);
}

Quat sampleChannel(const Channel<Quat>& channel, float time, KeyCursor& cursor) {
    return sample(channel, time, cursor, Quat::slerpUnclamped);
}

float clipTime(const AnimationClip& clip, double seconds, bool loop) {
    const double length = clip.length;
    if (!(length > 0.0)) return 0.0f;
    if (!loop) return static_cast<float>(std::clamp(seconds, 0.0, length));
    // With a length of 2, 5 s gives 1 and -0.5 s gives 1.5. Working in double keeps precision
    // after long play.
    return static_cast<float>(seconds - std::floor(seconds / length) * length);
}

} // namespace engine
