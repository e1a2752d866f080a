#pragma once

#include "app/window/GlFunctions.h"
#include "engine/math/Mat4.h"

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
class RenderSystem;
} // namespace engine

namespace app {

// Draws what the cameras saw in the last visibility pass with OpenGL 3.3:
// each renderer's mesh at its object's transform in its material's colour,
// lit (Lambert) by sky-and-ground ambient light and the scene's
// directional lights per vertex, and by its point and spot lights per
// pixel. Needs a current GL context for its whole life.
class SceneRenderer {
public:
    // Throws std::runtime_error with the compiler's log when the shaders fail.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the framebuffer and draws every camera that draws to the screen,
    // in depth order, with its clear settings.
    void draw(const engine::RenderSystem& render, int width, int height);
    std::size_t drawCalls() const { return m_drawCalls; }

    // Lights past these counts are left out; the shaders' arrays have these sizes.
    static constexpr int kMaxDirectionalLights = 4;
    static constexpr int kMaxLocalLights = 8;

private:
    struct GpuMesh {
        std::weak_ptr<engine::Mesh> source;
        std::size_t vertexCount = 0;
        std::size_t indexCount = 0;
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
    };
    // A linked shader program for a number of point and spot lights, and
    // where its uniforms are.
    struct Program {
        explicit Program(int localLights);
        ~Program();
        Program(const Program&) = delete;
        Program& operator=(const Program&) = delete;

        GLuint id = 0;
        GLint model = -1;
        GLint normalMatrix = -1;
        GLint viewProjection = -1;
        GLint color = -1;
        GLint skyAmbient = -1;
        GLint groundAmbient = -1;
        GLint directionalCount = -1;
        GLint directionalDirection = -1;
        GLint directionalColor = -1;
        GLint localPosition = -1;
        GLint localDirection = -1;
        GLint localColor = -1;
        GLint localRange = -1;
    };
    struct Item {
        const GpuMesh* mesh;
        engine::Mat4 model;
        float color[4];
        float distance; // from the camera, for sorting the see-through ones
    };

    void drawCamera(const engine::Camera& camera, const std::vector<engine::Renderer*>& seen,
                    const std::vector<engine::Light*>& lights);
    // Picks the program the lights need, makes it current and gives it the lights.
    const Program& setLights(const std::vector<engine::Light*>& lights);
    void drawItem(const Program& program, const Item& item);
    const GpuMesh* gpuMesh(const std::shared_ptr<engine::Mesh>& mesh);
    void release(GpuMesh& mesh);
    void forgetDeadMeshes();

    std::array<std::unique_ptr<Program>, kMaxLocalLights + 1> m_programs; // by local light count, made on first use
    std::unordered_map<const engine::Mesh*, GpuMesh> m_meshes;
    std::size_t m_drawCalls = 0;
    std::size_t m_framesSinceSweep = 0;
};

} // namespace app
