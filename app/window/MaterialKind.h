#pragma once

namespace engine {
class Material;
}

namespace app {

// How the window draws a material's surfaces.
struct MaterialKind {
    // See-through: "_Color" alpha under one, the "_ALPHABLEND_ON" keyword, or
    // a shader named "Transparent" or "Fade". Drawn after the opaque ones,
    // farthest first, writing no depth.
    bool blended = false;
    // "_ALPHATEST_ON": pixels whose alpha is under `cutoff` ("_Cutoff", else
    // one half) are left out, in the picture and in the shadows.
    bool cutout = false;
    float cutoff = 0.5f;
    // "_TWO_SIDED": back faces are drawn too.
    bool twoSided = false;
    // The "Mirror" shader: unlit, it shows "_ReflectionTex" at its place on
    // the screen, tinted by "_Color" and "_MainTex".
    bool reflective = false;
};

// A missing material draws opaque, one-sided.
MaterialKind materialKind(const engine::Material* material);

} // namespace app
