#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
enum class ShadowResolution { Low, Medium, High, VeryHigh };

// A light source. Directional lights shine along their object's forward
// axis; point and spot lights reach `range` metres from their object.
class Light : public ComponentOf<Light> {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f; // full cone angle in degrees
    LightShadows shadows = LightShadows::None;
    ShadowResolution shadowResolution = ShadowResolution::Medium;

    void describe(FieldWriter& out) const override;
    void onCreate() override;
    void onDestroy() override;
};

} // namespace engine
