#pragma once

#include "engine/math/Color.h"

namespace engine {
class SkySystem;
}

namespace app {

// The colours a camera pass paints the sky, the ambient light and the fog
// with: the scene's sky system's at its hour and weather, else a fixed clear
// day without fog.
struct SkyPaint {
    engine::Color zenith;
    engine::Color horizon;
    engine::Color below; // under the horizon, where no ground hides it
    engine::Color skyAmbient;
    engine::Color groundAmbient;
    engine::Color fog;
    float fogDensity = 0.0f; // squared-exponential, per metre
};

SkyPaint skyPaint(const engine::SkySystem* sky);

} // namespace app
