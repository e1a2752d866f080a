/*
 * Passes Amount to the effect's material as _EffectAmount and reports it under its field name.
 */
#include "game/fx/ColorFX.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void ColorFX::setProperties(engine::Material& material) { material.setFloat("_EffectAmount", Amount); }

void ColorFX::describeParameters(engine::FieldWriter& out) const { out.number("Amount", Amount); }

} // namespace veradell::game
