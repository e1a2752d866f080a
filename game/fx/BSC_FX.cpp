/*
 * Hands the three settings to the effect's material under the shader's property names, which
 * shorten saturation to _SatAmount and contrast to _ConAmount, and reports them under their field
 * names.
 */
#include "game/fx/BSC_FX.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void BSC_FX::setProperties(engine::Material& material) {
    material.setFloat("_BrightnessAmount", BrightnessAmount);
    material.setFloat("_SatAmount", SaturationAmount);
    material.setFloat("_ConAmount", ContrastAmount);
}

void BSC_FX::describeParameters(engine::FieldWriter& out) const {
    out.number("BrightnessAmount", BrightnessAmount);
    out.number("SaturationAmount", SaturationAmount);
    out.number("ContrastAmount", ContrastAmount);
}

} // namespace veradell::game
