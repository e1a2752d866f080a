#include "app/window/SceneRenderer.h"

#include "engine/assets/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace app {
namespace {

// Ambient and directional light are summed per vertex, which is exact for
// flat faces and keeps the software renderer fast; point and spot lights,
// whose light changes across a face, are added per pixel.
constexpr const char* kVertexShader = R"(
const int kMaxDirectional = 4;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[kMaxDirectional]; // the way each shines
uniform vec3 uDirectionalColor[kMaxDirectional];
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    for (int i = 0; i < uDirectionalCount; ++i)
        light += uDirectionalColor[i] * max(dot(n, -uDirectionalDirection[i]), 0.0);
    vWorldPosition = world.xyz;
    vNormal = n;
    vLight = light;
    gl_Position = uViewProjection * world;
}
)";

// LOCAL_LIGHTS, set when the program is built, is how many point and spot
// lights it adds: the software renderer pays for every round a loop could
// run, so each count gets a program of its own. uLocalPosition.w is 0 for a
// point light and 1 for a spot light, whose uLocalDirection holds its axis
// and the cosine of half its cone.
constexpr const char* kFragmentShader = R"(
uniform vec4 uColor;
#if LOCAL_LIGHTS > 0
uniform vec4 uLocalPosition[LOCAL_LIGHTS];
uniform vec4 uLocalDirection[LOCAL_LIGHTS];
uniform vec3 uLocalColor[LOCAL_LIGHTS];
uniform float uLocalRange[LOCAL_LIGHTS];
#endif
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vLight;
out vec4 fragColor;
void main() {
    vec3 light = vLight;
#if LOCAL_LIGHTS > 0
    vec3 n = normalize(vNormal);
    for (int i = 0; i < LOCAL_LIGHTS; ++i) {
        vec3 offset = uLocalPosition[i].xyz - vWorldPosition;
        float distance = length(offset);
        vec3 toLight = offset / max(distance, 1e-4);
        float reach = clamp(1.0 - distance / uLocalRange[i], 0.0, 1.0);
        reach *= reach;
        if (uLocalPosition[i].w == 1.0) {
            float edge = uLocalDirection[i].w;
            reach *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(-toLight, uLocalDirection[i].xyz));
        }
        light += uLocalColor[i] * max(dot(n, toLight), 0.0) * reach;
    }
#endif
    fragColor = vec4(uColor.rgb * light, uColor.a);
}
)";

// Light from all around, brighter from the sky than from the ground, so that
// unlit sides keep their colour and their shape.
constexpr float kSkyAmbient[3] = {0.46f, 0.5f, 0.58f};
constexpr float kGroundAmbient[3] = {0.26f, 0.25f, 0.23f};
// What a camera that clears to its sky shows.
constexpr engine::Color kSkyColor{0.53f, 0.70f, 0.88f};
// Sweep unused meshes from the GPU this often, in frames.
constexpr std::size_t kSweepInterval = 300;

GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string("the ") + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log.data());
}

GLuint link(int localLights) {
    const std::string prefix = "#version 330 core\n#define LOCAL_LIGHTS " + std::to_string(localLights) + "\n";
    GLuint vertex = compile(GL_VERTEX_SHADER, prefix + kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, prefix + kFragmentShader);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    std::array<char, 2048> log{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program);
    throw std::runtime_error(std::string("the scene shader does not link: ") + log.data());
}

// Smooth normals from the triangles, for meshes that come without any.
std::vector<engine::Vec3> normalsOf(const engine::Mesh& mesh) {
    std::vector<engine::Vec3> normals(mesh.vertexCount());
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // Clockwise seen from the front in a left-handed space.
        const engine::Vec3 face = engine::Vec3::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        for (std::size_t k = 0; k < 3; ++k) normals[t[i + k]] += face;
    }
    for (engine::Vec3& n : normals) n = n.normalized();
    return normals;
}

std::shared_ptr<engine::Mesh> meshOf(engine::Renderer& renderer) {
    if (auto* meshRenderer = dynamic_cast<engine::MeshRenderer*>(&renderer)) return meshRenderer->mesh;
    // Skinned meshes are drawn in their bind pose.
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(&renderer)) return skinned->mesh;
    return nullptr;
}

// The upper 3×3 of the inverse transpose, column-major, which keeps normals
// at right angles to surfaces under non-uniform scale.
std::array<float, 9> normalMatrix(const engine::Mat4& model) {
    const engine::Mat4 n = model.inverse().transpose();
    return {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
}

} // namespace

SceneRenderer::Program::Program(int localLights) : id(link(localLights)) {
    model = glGetUniformLocation(id, "uModel");
    normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    color = glGetUniformLocation(id, "uColor");
    skyAmbient = glGetUniformLocation(id, "uSkyAmbient");
    groundAmbient = glGetUniformLocation(id, "uGroundAmbient");
    directionalCount = glGetUniformLocation(id, "uDirectionalCount");
    directionalDirection = glGetUniformLocation(id, "uDirectionalDirection");
    directionalColor = glGetUniformLocation(id, "uDirectionalColor");
    // Without local lights these stay -1, which GL ignores.
    localPosition = glGetUniformLocation(id, "uLocalPosition");
    localDirection = glGetUniformLocation(id, "uLocalDirection");
    localColor = glGetUniformLocation(id, "uLocalColor");
    localRange = glGetUniformLocation(id, "uLocalRange");
}

SceneRenderer::Program::~Program() { glDeleteProgram(id); }

SceneRenderer::SceneRenderer() { m_programs[0] = std::make_unique<Program>(0); }

SceneRenderer::~SceneRenderer() {
    for (auto& [key, mesh] : m_meshes) release(mesh);
}

void SceneRenderer::draw(const engine::RenderSystem& render, int width, int height) {
    m_drawCalls = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const std::vector<engine::Light*> lights = render.lights();
    for (const engine::RenderSystem::View& view : render.views()) {
        const engine::Camera* camera = view.camera.get();
        // Cameras drawing into a texture do not reach the screen.
        if (!camera || !camera->isActiveAndEnabled() || camera->targetTexture) continue;
        std::vector<engine::Renderer*> seen;
        for (const auto& renderer : view.renderers)
            if (engine::Renderer* r = renderer.get(); r && r->isActiveAndEnabled()) seen.push_back(r);
        drawCamera(*camera, seen, lights);
    }
    if (++m_framesSinceSweep >= kSweepInterval) forgetDeadMeshes();
}

void SceneRenderer::drawCamera(const engine::Camera& camera, const std::vector<engine::Renderer*>& seen,
                               const std::vector<engine::Light*>& lights) {
    switch (camera.clearFlags) {
    case engine::CameraClearFlags::Skybox:
        glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case engine::CameraClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case engine::CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case engine::CameraClearFlags::Nothing: break;
    }

    const engine::Vec3 eye = camera.transform().position();
    std::vector<Item> opaque;
    std::vector<Item> seeThrough;
    for (engine::Renderer* renderer : seen) {
        const std::shared_ptr<engine::Mesh> mesh = meshOf(*renderer);
        if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) continue;
        const std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
        const engine::Color c = material ? material->color() : engine::Color::white();
        const engine::Transform& t = renderer->transform();
        Item item{
            gpuMesh(mesh), t.localToWorldMatrix(), {c.r, c.g, c.b, c.a}, engine::Vec3::distance(eye, t.position())};
        (c.a < 1.0f ? seeThrough : opaque).push_back(item);
    }
    std::sort(seeThrough.begin(), seeThrough.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    const Program& program = setLights(lights);
    const engine::Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3fv(program.skyAmbient, 1, kSkyAmbient);
    glUniform3fv(program.groundAmbient, 1, kGroundAmbient);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Item& item : opaque) drawItem(program, item);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : seeThrough) drawItem(program, item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

const SceneRenderer::Program& SceneRenderer::setLights(const std::vector<engine::Light*>& lights) {
    std::array<float, kMaxDirectionalLights * 3> directionalDirection{};
    std::array<float, kMaxDirectionalLights * 3> directionalColor{};
    std::array<float, kMaxLocalLights * 4> localPosition{};
    std::array<float, kMaxLocalLights * 4> localDirection{};
    std::array<float, kMaxLocalLights * 3> localColor{};
    std::array<float, kMaxLocalLights> localRange{};
    std::size_t directional = 0;
    std::size_t local = 0;
    for (const engine::Light* light : lights) {
        const engine::Transform& t = light->transform();
        const engine::Vec3 forward = t.forward();
        const engine::Color c = light->color * light->intensity;
        if (light->type == engine::LightType::Directional) {
            if (directional == kMaxDirectionalLights) continue;
            directionalDirection[directional * 3 + 0] = forward.x;
            directionalDirection[directional * 3 + 1] = forward.y;
            directionalDirection[directional * 3 + 2] = forward.z;
            directionalColor[directional * 3 + 0] = c.r;
            directionalColor[directional * 3 + 1] = c.g;
            directionalColor[directional * 3 + 2] = c.b;
            ++directional;
            continue;
        }
        if (local == kMaxLocalLights) continue;
        const engine::Vec3 where = t.position();
        const float halfCone = std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * engine::math::kDeg2Rad;
        localPosition[local * 4 + 0] = where.x;
        localPosition[local * 4 + 1] = where.y;
        localPosition[local * 4 + 2] = where.z;
        localPosition[local * 4 + 3] = light->type == engine::LightType::Spot ? 1.0f : 0.0f;
        localDirection[local * 4 + 0] = forward.x;
        localDirection[local * 4 + 1] = forward.y;
        localDirection[local * 4 + 2] = forward.z;
        localDirection[local * 4 + 3] = std::cos(halfCone);
        localColor[local * 3 + 0] = c.r;
        localColor[local * 3 + 1] = c.g;
        localColor[local * 3 + 2] = c.b;
        localRange[local] = std::max(light->range, 1e-3f);
        ++local;
    }
    std::unique_ptr<Program>& slot = m_programs[local];
    if (!slot) slot = std::make_unique<Program>(static_cast<int>(local));
    const Program& program = *slot;
    const auto count = static_cast<GLsizei>(local);
    glUseProgram(program.id);
    glUniform1i(program.directionalCount, static_cast<GLint>(directional));
    glUniform3fv(program.directionalDirection, kMaxDirectionalLights, directionalDirection.data());
    glUniform3fv(program.directionalColor, kMaxDirectionalLights, directionalColor.data());
    if (count > 0) {
        glUniform4fv(program.localPosition, count, localPosition.data());
        glUniform4fv(program.localDirection, count, localDirection.data());
        glUniform3fv(program.localColor, count, localColor.data());
        glUniform1fv(program.localRange, count, localRange.data());
    }
    return program;
}

void SceneRenderer::drawItem(const Program& program, const Item& item) {
    // A mirrored transform turns the winding around.
    glFrontFace(item.model.determinant() < 0.0f ? GL_CCW : GL_CW);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, item.model.m);
    const std::array<float, 9> normals = normalMatrix(item.model);
    glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, normals.data());
    glUniform4fv(program.color, 1, item.color);
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indexCount), GL_UNSIGNED_INT, nullptr);
    ++m_drawCalls;
}

const SceneRenderer::GpuMesh* SceneRenderer::gpuMesh(const std::shared_ptr<engine::Mesh>& mesh) {
    GpuMesh& gpu = m_meshes[mesh.get()];
    // The same mesh, unchanged in size, is already there; a mesh that died
    // and left its address to a new one is not.
    if (gpu.source.lock() == mesh && gpu.vertexCount == mesh->vertexCount() &&
        gpu.indexCount == mesh->triangles().size())
        return &gpu;
    release(gpu);

    const std::vector<engine::Vec3> normals =
        mesh->normals().size() == mesh->vertexCount() ? mesh->normals() : normalsOf(*mesh);
    std::vector<float> interleaved;
    interleaved.reserve(mesh->vertexCount() * 6);
    for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
        const engine::Vec3 p = mesh->vertices()[i];
        const engine::Vec3 n = normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }

    gpu.source = mesh;
    gpu.vertexCount = mesh->vertexCount();
    gpu.indexCount = mesh->triangles().size();
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.indexCount * sizeof(std::uint32_t)),
                 mesh->triangles().data(), GL_STATIC_DRAW);
    const GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return &gpu;
}

void SceneRenderer::release(GpuMesh& mesh) {
    if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = GpuMesh{};
}

void SceneRenderer::forgetDeadMeshes() {
    m_framesSinceSweep = 0;
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace app
