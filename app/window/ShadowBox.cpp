/*
 * Builds the shadow map's matrix by turning the box's centre into the light's axes, snapping it to
 * the texel grid there and placing an orthographic view behind it.
 */
#include "app/window/ShadowBox.h"

#include "engine/math/Quat.h"

#include <cmath>

namespace app {

engine::Mat4 fitShadowBox(engine::Vec3 eye, engine::Vec3 viewForward, engine::Vec3 lightDirection, float distance,
                          int resolution) {
    const engine::Vec3 along = lightDirection.normalized();
    // Straight down (or up) the world's up cannot orient the map.
    const engine::Vec3 up = std::abs(along.y) > 0.99f ? engine::Vec3::forward() : engine::Vec3::up();
    const engine::Quat toWorld = engine::Quat::lookRotation(along, up);
    const engine::Quat toLight = toWorld.inverse();

    const float half = distance * 0.5f;
    // Both distance and resolution must be above zero, since the rounding below divides by this.
    // For 40 metres over 2048 texels it is about 0.0195.
    const float texel = distance / static_cast<float>(resolution);
    engine::Vec3 centre = toLight * (eye + viewForward.normalized() * half);
    centre.x = std::round(centre.x / texel) * texel;
    centre.y = std::round(centre.y / texel) * texel;

    const engine::Vec3 lightEye = toWorld * centre - along * (half + kShadowCasterReach);
    const engine::Mat4 view = engine::Mat4::rotate(toLight) * engine::Mat4::translate(-lightEye);
    // With distance 40 the view starts 20 + 50 = 70 before the centre, so the far plane at 90
    // meets the box's far side.
    const engine::Mat4 projection = engine::Mat4::ortho(-half, half, -half, half, 0.0f, distance + kShadowCasterReach);
    return projection * view;
}

} // namespace app
