#pragma once

#include "app/window/GlFunctions.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {
class Logger;
}

namespace app {

class RenderTargets;

// Draws the image effects' blits: a triangle over the whole destination,
// through the program of the material's shader (a plain copy without a
// material or for a shader it does not know). The material's floats and
// colours go to the uniforms of the same names, its textures (pictures or
// render textures) to the samplers of the same names; "_MainTex" is the
// source, "_CameraDepthTexture" the view's depth. Programs are built on
// first use; one that fails is logged once and copies instead.
class ImageEffectPasses {
public:
    // The GL texture of a material's texture slot, 0 for none.
    using TextureLookup = std::function<GLuint(const engine::Material::TextureSlot&)>;
    struct Frame {
        const engine::RenderSystem::View* view = nullptr;
        RenderTargets* targets = nullptr;
        const engine::RenderTexture* screen = nullptr;
        const std::set<std::string, std::less<>>* globalKeywords = nullptr;
        TextureLookup textureOf;
        GLuint whiteTexture = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        float time = 0.0f;
        std::size_t frame = 0;
        engine::Logger* log = nullptr;
    };

    ImageEffectPasses();
    ~ImageEffectPasses();
    ImageEffectPasses(const ImageEffectPasses&) = delete;
    ImageEffectPasses& operator=(const ImageEffectPasses&) = delete;

    // Leaves the destination bound. Returns the draw calls made (0 or 1).
    int draw(const engine::RenderSystem::Blit& blit, const Frame& frame);

private:
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint uniform(const std::string& name);
    };

    Program* programFor(const std::string& shader, engine::Logger* log);
    void setProperties(Program& program, const engine::Material& material, const Frame& frame, int& unit);

    GLuint m_vertexArray = 0;
    std::unique_ptr<Program> m_copy;
    std::unordered_map<std::string, std::unique_ptr<Program>> m_programs; // null: failed, copies
};

} // namespace app
