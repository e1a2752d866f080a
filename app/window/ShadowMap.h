#pragma once

#include "app/window/GlFunctions.h"

namespace app {

// A square depth texture and the framebuffer that renders into it, compared
// on sampling (sampler2DShadow). Outside its edges everything is lit.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes the map `size` texels a side (remade only when that changes),
    // binds its framebuffer and viewport and clears its depth. False, with
    // nothing bound, when GL cannot render into such a map.
    bool begin(int size);
    // Nearest for hard edges, linear (four texels blended) for soft ones.
    void setSmooth(bool smooth);
    GLuint texture() const { return m_texture; }

private:
    void release();

    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    int m_size = 0;
};

} // namespace app
