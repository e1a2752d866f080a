/*
 * Reads a material's drawing traits from its colour alpha, keywords, properties and shader name,
 * starting from the defaults, which a null material keeps unchanged.
 */
#include "app/window/MaterialKind.h"

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"

#include <string>

namespace app {

MaterialKind materialKind(const engine::Material* material) {
    MaterialKind kind;
    if (!material) return kind;
    const std::string& shader = material->shaderName;
    // The name is searched anywhere, so a shader called "Custom/Fade/Glow" blends even at alpha 1.
    kind.blended = material->color().a < 1.0f || material->isKeywordEnabled("_ALPHABLEND_ON") ||
                   shader.find("Transparent") != std::string::npos || shader.find("Fade") != std::string::npos;
    kind.cutout = material->isKeywordEnabled("_ALPHATEST_ON");
    if (material->hasProperty("_Cutoff")) kind.cutoff = material->getFloat("_Cutoff");
    kind.twoSided = material->isKeywordEnabled("_TWO_SIDED");
    kind.reflective = shader == engine::shaders::kMirror;
    return kind;
}

} // namespace app
