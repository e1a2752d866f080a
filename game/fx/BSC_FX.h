#pragma once

#include "game/fx/ImageEffect.h"

namespace veradell::game {

// Brightness, saturation and contrast of the picture.
class BSC_FX : public engine::ComponentOf<BSC_FX, ImageEffect> {
public:
    float BrightnessAmount = 1.0f;
    float SaturationAmount = 1.0f;
    float ContrastAmount = 1.0f;

protected:
    void setProperties(engine::Material& material) override;
    void describeParameters(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
