/*
 * Passes Amount to the effect's material as _Strength, while the report keeps the field's name.
 */
#include "game/fx/DistortionFX.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void DistortionFX::setProperties(engine::Material& material) { material.setFloat("_Strength", Amount); }

void DistortionFX::describeParameters(engine::FieldWriter& out) const { out.number("Amount", Amount); }

} // namespace veradell::game
