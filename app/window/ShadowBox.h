#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace app {

// The sun's view of the ground in front of the camera, for its shadow map:
// a box `distance` metres a side centred `distance` / 2 ahead of the eye,
// seen along the light, and lengthened towards the light by
// kShadowCasterReach so that tall casters outside the box still shade it.
// The box moves in whole texels of a map `resolution` texels a side, so
// shadow edges stay put while the camera moves.
constexpr float kShadowCasterReach = 50.0f;

// World to the light's clip space (x, y and depth in -1..1 inside the box).
engine::Mat4 fitShadowBox(engine::Vec3 eye, engine::Vec3 viewForward, engine::Vec3 lightDirection, float distance,
                          int resolution);

} // namespace app
