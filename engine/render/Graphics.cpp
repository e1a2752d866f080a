/*
 * Passes image-effect commands and culling queries straight to the current world's render system;
 * the system is looked up on each call, so no state is kept here.
 */
#include "engine/render/Graphics.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

RenderSystem& system() { return World::current().system<RenderSystem>(); }

} // namespace

void Graphics::blit(RenderTexture& source, RenderTexture& destination, const Material* material) {
    system().blit(source, destination, material);
}

void Graphics::setInvertCulling(bool invert) { system().setInvertCulling(invert); }
bool Graphics::invertCulling() { return system().invertCulling(); }
bool Graphics::supportsImageEffects() { return system().imageEffectsSupported(); }

} // namespace engine
