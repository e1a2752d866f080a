#pragma once

#include <string_view>

namespace veradell::game {

// The platform axis "Vertical" or "Horizontal" as the brooms read it: the
// input registry's value, whose keyboard part counts only while hardware
// input is on; with touch input on, the on-screen stick and else the
// keyboard's keys (W S / Up Down, A D / Left Right) at full tilt.
float BroomAxis(std::string_view name);

} // namespace veradell::game
