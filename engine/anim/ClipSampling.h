#pragma once

#include "engine/assets/AnimationClip.h"

#include <cstdint>

namespace engine {

// The key a channel's last sample fell after: playback moves forward a
// little each frame, so the next search starts there instead of at the
// first key. Any value is safe; a wrong one only costs a longer search.
using KeyCursor = std::uint32_t;

// The channel's value at `time` (seconds), which must have keys and as
// many values as times.
Vec3 sampleChannel(const Channel<Vec3>& channel, float time, KeyCursor& cursor);
Quat sampleChannel(const Channel<Quat>& channel, float time, KeyCursor& cursor);

// Seconds into the clip after playing it for `seconds`: played looping it
// wraps, played once it stops at its end. A state that loops plays its clip
// looping whatever the clip says (model files carry no loop flag).
float clipTime(const AnimationClip& clip, double seconds, bool loop);

} // namespace engine
