#pragma once

#include <span>
#include <vector>

namespace engine {
struct AudioClip;
}

namespace app {

// A one-shot as one frame saw it: its clip and playback position.
struct ShotTrace {
    const engine::AudioClip* clip = nullptr;
    float time = 0.0f;
};

// Pairs this frame's one-shots of a source with last frame's. The engine
// keeps them in start order, drops those that ended and adds new ones at the
// end, and moves them all on by the same step, so a shot continues the first
// remaining earlier one with the same clip at no later position. Returns,
// for each current shot, the index of the earlier one it continues, or -1
// for a shot that is new.
std::vector<int> matchOneShots(std::span<const ShotTrace> previous, std::span<const ShotTrace> current);

} // namespace app
