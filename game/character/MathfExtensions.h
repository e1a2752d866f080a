#pragma once

namespace veradell::game {

struct MathfExtensions {
    // Brings the angle within -360..360 by whole turns, then clamps it to
    // [min, max]. Degrees.
    static float ClampAngle(float angle, float min, float max);
};

} // namespace veradell::game
