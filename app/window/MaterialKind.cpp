#include "app/window/DrawOrder.h"

#include "engine/render/Material.h"

namespace app {

bool drawsBlended(const engine::Material* material) {
    if (!material) return false;
    const std::string& shader = material->shaderName;
    return material->color().a < 1.0f || material->isKeywordEnabled("_ALPHABLEND_ON") ||
           shader.find("Transparent") != std::string::npos || shader.find("Fade") != std::string::npos;
}

} // namespace app
