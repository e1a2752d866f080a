#pragma once

#include "engine/render/Texture2D.h"
#include "game/fx/ImageEffect.h"

#include <array>
#include <memory>
#include <string_view>

namespace veradell::game {

// Darkens (or lightens) the picture's rim through vignetteTexture, blended
// by blendMode. The blend is a global shader keyword, so the last vignette
// drawn in a frame decides it for every material that reads it.
class VignetteFX : public engine::ComponentOf<VignetteFX, ImageEffect> {
public:
    enum class BlendMode {
        Darken = 0,
        Multiply = 1,
        ColorBurn = 2,
        LinearBurn = 3,
        Screen = 4,
        ColorDodge = 5,
        LinearDodge = 6,
        Overlay = 7,
        SoftLight = 8,
        HardLight = 9,
        VividLight = 10,
        LinearLight = 11,
        PinLight = 12,
        Difference = 13,
        Exclusion = 14,
    };
    // The global keyword of each blend mode, in the enum's order.
    static constexpr std::array<std::string_view, 15> kBlendKeywords{
        "DARKEN",    "MULTIPLY",  "COLORBURN",  "LINEARBURN",  "SCREEN",   "COLORDODGE", "LINEARDODGE", "OVERLAY",
        "SOFTLIGHT", "HARDLIGHT", "VIVIDLIGHT", "LINEARLIGHT", "PINLIGHT", "DIFFERENCE", "EXCLUSION"};

    std::shared_ptr<const engine::Texture2D> vignetteTexture;
    BlendMode blendMode = BlendMode::Darken;
    float VignetteAmount = 1.0f;

protected:
    void setProperties(engine::Material& material) override;
    void describeParameters(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
