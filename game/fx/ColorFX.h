#pragma once

#include "game/fx/ImageEffect.h"

namespace veradell::game {

// A colour tone over the picture, by Amount.
class ColorFX : public engine::ComponentOf<ColorFX, ImageEffect> {
public:
    float Amount = 1.0f;

protected:
    bool needsImageEffectSupport() const override { return false; }
    void setProperties(engine::Material& material) override;
    void describeParameters(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
