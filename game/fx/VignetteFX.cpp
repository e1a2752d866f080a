/*
 * Sends the rim texture and its strength to the material, then selects the blend through shader
 * keywords.
 */
#include "game/fx/VignetteFX.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void VignetteFX::setProperties(engine::Material& material) {
    material.setTexture("_Vignette", vignetteTexture);
    material.setFloat("_VignetteAmount", VignetteAmount);
    // Turning all of them off first keeps an earlier mode from staying active beside the new one.
    // ColorBurn, value 2, then enables COLORBURN.
    for (std::string_view keyword : kBlendKeywords) engine::Shader::disableKeyword(keyword);
    const auto mode = static_cast<std::size_t>(blendMode);
    if (mode < kBlendKeywords.size()) engine::Shader::enableKeyword(kBlendKeywords[mode]);
}

void VignetteFX::describeParameters(engine::FieldWriter& out) const {
    out.integer("blendMode", static_cast<int>(blendMode));
    out.number("VignetteAmount", VignetteAmount);
}

} // namespace veradell::game
