#pragma once

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "game/fx/ImageEffect.h"

#include <memory>

namespace veradell::game {

// A night-vision scope: the picture brightened and tinted, with scan lines,
// moving noise, a lens distortion and a dark rim, each texture only when set.
class NightVisionFX : public engine::ComponentOf<NightVisionFX, ImageEffect> {
public:
    std::shared_ptr<const engine::Texture2D> vignetteTexture;
    engine::Color color = engine::Color::white();
    float contrast = 2.0f;
    float brightness = 1.0f;
    std::shared_ptr<const engine::Texture2D> scanLineTexture;
    float scanLineTileAmount = 4.0f;
    std::shared_ptr<const engine::Texture2D> nightVisionNoise;
    float noiseXSpeed = 100.0f;
    float noiseYSpeed = 100.0f;
    float distortion = 0.2f;
    float scale = 0.8f;
    float randomValue = 0.0f;

    void onFrame() override;

protected:
    void setProperties(engine::Material& material) override;
    void describeParameters(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
