#pragma once

#include "game/fx/ImageEffect.h"

namespace veradell::game {

// Waves through the picture, as seen through water or heat.
class DistortionFX : public engine::ComponentOf<DistortionFX, ImageEffect> {
public:
    float Amount = 1.0f;

protected:
    void setProperties(engine::Material& material) override;
    void describeParameters(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
