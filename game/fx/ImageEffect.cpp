/*
 * Checks once at start whether the effect can run, then sends each rendered picture through a
 * cached material. The parameters are set again before every draw, so a changed field shows in the
 * next picture.
 */
#include "game/fx/ImageEffect.h"

#include "engine/core/FieldWriter.h"
#include "engine/render/Graphics.h"

namespace veradell::game {

engine::Material& ImageEffect::material() {
    if (!curMaterial) {
        curMaterial = std::make_shared<engine::Material>(CurShader ? CurShader->name() : std::string());
        curMaterial->name = className() + " material";
    }
    return *curMaterial;
}

void ImageEffect::onStart() {
    const bool deviceCan = !needsImageEffectSupport() || engine::Graphics::supportsImageEffects();
    if (!deviceCan || !CurShader || !CurShader->isSupported()) setEnabled(false);
}

// Dropping the cached material makes material() build the next one from whatever CurShader is by
// then.
void ImageEffect::onDisable() { curMaterial.reset(); }

void ImageEffect::onAfterCameraRender(engine::RenderTexture& source, engine::RenderTexture& destination) {
    if (!CurShader) {
        engine::Graphics::blit(source, destination);
        return;
    }
    engine::Material& m = material();
    setProperties(m);
    engine::Graphics::blit(source, destination, &m);
}

void ImageEffect::describe(engine::FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.text("CurShader", CurShader ? CurShader->name() : "");
    // Reads the pointer directly, since calling material() would create one just for the report.
    out.boolean("hasMaterial", curMaterial != nullptr);
    describeParameters(out);
}

} // namespace veradell::game
