#pragma once

namespace engine {

class Material;
class RenderTexture;

// Drawing commands for image effects, recorded for the window to carry out
// after the camera they belong to. Blits are taken only inside a camera's
// after-render hooks, between the images that hook was handed.
struct Graphics {
    // Draws source into destination through the material's shader (its
    // properties as they are now), or copies it without a material.
    static void blit(RenderTexture& source, RenderTexture& destination, const Material* material = nullptr);
    // Turns the winding of front faces around for what is drawn from now on
    // (a mirrored view needs it).
    static void setInvertCulling(bool invert);
    static bool invertCulling();
    // False on a device without full-screen image effects.
    static bool supportsImageEffects();
};

} // namespace engine
