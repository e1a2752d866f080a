/*
 * Passes GrayScaleAmount to the effect's material as _LuminosityAmount, while the report keeps the
 * field's name.
 */
#include "game/fx/GrayscaleFX.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void GrayscaleFX::setProperties(engine::Material& material) { material.setFloat("_LuminosityAmount", GrayScaleAmount); }

void GrayscaleFX::describeParameters(engine::FieldWriter& out) const { out.number("GrayScaleAmount", GrayScaleAmount); }

} // namespace veradell::game
