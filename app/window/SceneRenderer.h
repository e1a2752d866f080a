#pragma once

#include "app/window/GlFunctions.h"
#include "app/window/ImageEffectPasses.h"
#include "app/window/MeshStamp.h"
#include "app/window/RenderTargets.h"
#include "app/window/SceneShaders.h"
#include "app/window/ShadowMap.h"
#include "app/window/ShadowSettings.h"
#include "app/window/SkyPaint.h"
#include "app/window/WeatherParticles.h"
#include "engine/core/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderSystem.h"

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class Light;
class Mesh;
class Renderer;
class SkinnedMeshRenderer;
class SkySystem;
struct Texture2D;
} // namespace engine

namespace app {

// Draws what the cameras saw in the last visibility pass with OpenGL 3.3:
// each renderer's mesh (skinned on the GPU by its bones, once a frame) at its object's
// transform, in its material's colour times its "_MainTex" moved by the
// texture's offset; lit (Lambert) by sky-and-ground ambient light and the
// scene's directional lights per vertex, and by its point and spot lights
// per pixel. The first directional light with shadows casts them through a
// shadow map over the ground in front of the camera, as the quality level
// allows. See-through materials come after the opaque ones, farthest first.
// A camera that clears to its sky gets a gradient. With a sky system in the
// scene the gradient, the ambient light and the fog are its colours, and the
// camera it renders for sees its rain and snow. Needs a current GL context
// for its whole life.
//
// Views go where their camera drew: the screen or a render texture, made
// on the GPU at first use. A view followed by image effects is drawn into
// its camera's image (with a depth texture) and the effects' passes carry
// it on; without effects and render textures nothing is drawn off screen.
// A material's "_MainTex" may be a picture or a render texture.
//
// Meshes and textures go to the GPU once each and are shared by everything
// that draws them; those no longer alive are freed every few seconds.
// Texture pixels are taken as fixed once uploaded. Uv (0, 0) is the
// picture's top-left corner, where its first row starts.
class SceneRenderer {
public:
    // Throws std::runtime_error with the compiler's log when the shaders fail.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the framebuffer and draws every view in order, each with its
    // camera's clear settings.
    void draw(const engine::RenderSystem& render, int width, int height);
    std::size_t drawCalls() const { return m_drawCalls; }

    // Lights past these counts are left out; the shaders' arrays have these sizes.
    static constexpr int kMaxDirectionalLights = 4;
    static constexpr int kMaxLocalLights = 8;

private:
    struct GpuMesh {
        MeshStamp stamp;
        std::size_t vertexCount = 0;
        std::size_t indexCount = 0;
        std::size_t bonesUsed = 0; // 0: not skinned
        bool warned = false;       // a skinning problem was logged
        std::size_t upload = 0;    // tells this upload from earlier ones at the same place
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const engine::Texture2D> source;
        GLuint id = 0;
    };
    // One skinned renderer's vertices as of the frame it was last skinned
    // in, drawn with its mesh's triangles.
    struct SkinnedCopy {
        engine::Ref<engine::Renderer> source;
        std::size_t meshUpload = 0; // GpuMesh::upload whose triangles it draws
        std::size_t vertexCount = 0;
        std::size_t frame = 0;
        bool mirrored = false;
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
    };
    struct Item {
        GLuint vertexArray = 0;
        std::size_t indexCount = 0;
        engine::Mat4 model;    // identity for skinned copies, already in the world
        bool mirrored = false; // turns the winding around
        float color[4] = {};
        GLuint texture = 0;
        engine::Vec2 uvOffset;
        bool blended = false;
        bool cutout = false;
        float cutoff = 0.0f;
        bool twoSided = false;
        bool castsBothSides = false; // in the shadow map
        bool reflective = false;
        GLuint reflection = 0;
        bool receiveShadows = true;
        float distance = 0.0f; // from the camera, for sorting the see-through ones
    };
    // What every surface program of one camera pass is given.
    struct Pass {
        unsigned long long id = 0;
        engine::Mat4 viewProjection;
        int localLights = 0;
        int shadows = 0; // as SceneProgramKind::shadows
        engine::Mat4 shadowMatrix;
        float shadowTexel = 0.0f;
        float shadowNormalOffset = 0.0f;
        std::array<float, 3> sunDirection{};
        std::array<float, 3> sunColor{};
        int directionalCount = 0;
        std::array<float, kMaxDirectionalLights * 3> directionalDirection{};
        std::array<float, kMaxDirectionalLights * 3> directionalColor{};
        std::array<float, kMaxLocalLights * 4> localPosition{};
        std::array<float, kMaxLocalLights * 4> localDirection{};
        std::array<float, kMaxLocalLights * 3> localColor{};
        std::array<float, kMaxLocalLights> localRange{};
        SkyPaint paint;
        engine::Vec3 eye;
        bool invertCulling = false;
        float viewport[2] = {};
    };
    // Where a view is drawn.
    struct Destination {
        GLuint framebuffer = 0;
        int width = 0;
        int height = 0;
    };

    void drawView(const engine::RenderSystem& render, const engine::RenderSystem::View& view, int width, int height);
    void drawCamera(const engine::RenderSystem& render, const engine::RenderSystem::View& view,
                    const std::vector<engine::Renderer*>& seen, const Destination& destination);
    void drawEffects(const engine::RenderSystem& render, const engine::RenderSystem::View& view, int width, int height);
    // Renders the shadow map and sets the pass's shadow fields; false when
    // this view gets no shadows.
    bool drawShadows(const engine::RenderSystem& render, const engine::RenderSystem::View& view,
                     const engine::Light& sun);
    void drawSky(const engine::RenderSystem::View& view, const SkyPaint& paint);
    void drawWeather(const engine::Camera& camera, const engine::SkySystem& sky);
    // At most `limit` point and spot lights; all (up to the arrays) for -1.
    void gatherLights(const std::vector<engine::Light*>& lights, const engine::Light* sun, int limit);
    bool makeItem(engine::Renderer& renderer, engine::Vec3 eye, Item& item);
    // This frame's skinned copy of the renderer's mesh, skinned on first use.
    const SkinnedCopy& skinnedCopy(engine::SkinnedMeshRenderer& renderer, const GpuMesh& mesh);
    void skin(const engine::SkinnedMeshRenderer& renderer, const GpuMesh& mesh, SkinnedCopy& copy);
    const SurfaceProgram& useSurfaceProgram(const Item& item);
    void setCulling(const Item& item, GLenum cullFace);
    void drawItem(const Item& item);
    void drawDepth(const Item& item);
    GpuMesh* gpuMesh(const std::shared_ptr<engine::Mesh>& mesh);
    GLuint gpuTexture(const std::shared_ptr<const engine::Texture2D>& texture);
    // A slot's picture or render texture; 0 for neither.
    GLuint slotTexture(const engine::Material::TextureSlot& slot);
    GLuint materialTexture(const engine::Material* material, const char* property);
    void release(GpuMesh& mesh);
    void release(SkinnedCopy& copy);
    void forgetDead();

    // By local light count, cutting out, shadows and reflecting; made on first use.
    std::array<std::unique_ptr<SurfaceProgram>, (kMaxLocalLights + 1) * 2 * 3 * 2> m_surfacePrograms;
    std::array<std::unique_ptr<DepthProgram>, 2> m_depthPrograms; // by cutting out
    std::unique_ptr<SkinProgram> m_skin;
    std::unique_ptr<SkyProgram> m_sky;
    std::unique_ptr<WeatherParticles> m_weather;  // made when rain or snow first falls
    std::unique_ptr<ImageEffectPasses> m_effects; // made for the first image effect
    RenderTargets m_targets;
    ShadowMap m_shadowMap;
    bool m_shadowMapFailed = false;
    GLuint m_whiteTexture = 0;
    std::unordered_map<const engine::Mesh*, GpuMesh> m_meshes;
    std::unordered_map<const engine::Texture2D*, GpuTexture> m_textures;
    std::unordered_map<const engine::Renderer*, SkinnedCopy> m_skinned;
    std::vector<engine::Mat4> m_palette; // the bone matrices of the mesh being skinned
    Pass m_pass;
    const SurfaceProgram* m_current = nullptr;
    std::size_t m_drawCalls = 0;
    std::size_t m_framesSinceSweep = 0;
    std::size_t m_frame = 0;
    std::size_t m_uploads = 0;
};

} // namespace app
