#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InOutSine };

// The eased fraction of t in 0..1: 0 at 0 and 1 at 1. OutBack overshoots 1
// on the way.
float applyEase(Ease ease, float t);

} // namespace engine
