#pragma once

#include "app/window/GlFunctions.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {
class RenderTexture;
}

namespace app {

// The GPU storage of render textures: a colour texture and a depth texture
// behind one framebuffer each, made at a texture's first use and remade when
// its size changes. Storage not used for a while is freed. Needs a current
// GL context for its whole life.
class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // Binds the texture's framebuffer and viewport; false, with the screen
    // bound, when GL cannot make one of that size.
    bool bind(const engine::RenderTexture& texture, std::size_t frame);
    // 0 when the texture has no storage yet.
    GLuint framebuffer(const engine::RenderTexture& texture) const;
    GLuint color(const engine::RenderTexture& texture) const;
    GLuint depth(const engine::RenderTexture& texture) const;
    // Frees storage unused since `frame` minus `age`.
    void sweep(std::size_t frame, std::size_t age);

private:
    struct Target {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
        int width = 0;
        int height = 0;
        std::size_t used = 0;
    };

    bool make(Target& target, int width, int height);
    static void release(Target& target);

    std::unordered_map<std::uint64_t, Target> m_targets;
};

} // namespace app
