/*
 * Draws a new random value between -1 and 1 each frame and sends it to the shader with the other
 * settings. Because it changes in onFrame() and not while drawing, repeated draws within a frame
 * use the same value.
 */
#include "game/fx/NightVisionFX.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/Random.h"

namespace veradell::game {

void NightVisionFX::onFrame() { randomValue = engine::Random::range(-1.0f, 1.0f); }

void NightVisionFX::setProperties(engine::Material& material) {
    material.setFloat("_Contrast", contrast);
    material.setFloat("_Brightness", brightness);
    material.setColor("_NightVisionColor", color);
    material.setFloat("_RandomValue", randomValue);
    material.setFloat("_distortion", distortion);
    material.setFloat("_scale", scale);
    // An unset texture is skipped, which leaves the material's current one in place. Tiling and
    // noise speeds are sent only together with the texture they belong to.
    if (vignetteTexture) material.setTexture("_Vignette", vignetteTexture);
    if (scanLineTexture) {
        material.setTexture("_ScanLineTex", scanLineTexture);
        material.setFloat("_ScanLineTileAmount", scanLineTileAmount);
    }
    if (nightVisionNoise) {
        material.setTexture("_NoiseTex", nightVisionNoise);
        material.setFloat("_NoiseXSpeed", noiseXSpeed);
        material.setFloat("_NoiseYSpeed", noiseYSpeed);
    }
}

void NightVisionFX::describeParameters(engine::FieldWriter& out) const {
    out.number("contrast", contrast);
    out.number("brightness", brightness);
    out.number("randomValue", randomValue);
    out.number("distortion", distortion);
    out.number("scale", scale);
}

} // namespace veradell::game
