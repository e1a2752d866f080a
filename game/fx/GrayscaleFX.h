#pragma once

#include "game/fx/ImageEffect.h"

namespace veradell::game {

// Drains the picture's colour, by GrayScaleAmount.
class GrayscaleFX : public engine::ComponentOf<GrayscaleFX, ImageEffect> {
public:
    float GrayScaleAmount = 1.0f;

protected:
    void setProperties(engine::Material& material) override;
    void describeParameters(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
