/*
 * Draws the views of a frame with OpenGL: draw clears the window, drawView picks the destination,
 * drawCamera renders the shadow map, sky, opaque surfaces, weather and see-through surfaces in
 * that order, and drawEffects runs the image effects last. makeItem turns a renderer into a flat
 * Item, uploading or skinning its mesh when needed, and drawDepth and drawItem consume it. m_pass
 * holds what the steps of one camera pass share. m_current remembers the surface program in use,
 * so code that switches programs must reset it. GPU copies are cached by object address, and
 * forgetDead sweeps them periodically.
 */
#include "app/window/SceneRenderer.h"

#include "app/window/BonePalette.h"
#include "app/window/DrawOrder.h"
#include "app/window/MaterialKind.h"
#include "app/window/ShadowBox.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/kits/SkyLook.h"
#include "engine/kits/SkySystem.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace app {
namespace {

static_assert(sizeof(engine::Mat4) == 16 * sizeof(float), "bone matrices go to GL as one float array");

// Sweep unused meshes and textures from the GPU this often, in frames.
constexpr std::size_t kSweepInterval = 300;
// Floats per vertex: position, normal, uv; then bone indices and weights.
constexpr std::size_t kPlainStride = 8;
constexpr std::size_t kSkinnedStride = 16;
// glPolygonOffset's factor and units for the shadow map's depths.
constexpr float kShadowSlopeBias = 1.5f;
constexpr float kShadowConstantBias = 2.0f;

// Smooth normals from the triangles, for meshes that come without any.
std::vector<engine::Vec3> normalsOf(const engine::Mesh& mesh) {
    // The cross products are summed unnormalised, so their length, twice the triangle's area,
    // makes large triangles count for more in a shared vertex's normal. Vertices that triangles do
    // not share keep flat face normals.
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

// The bones a skinned mesh's weights use: one past the highest index.
std::size_t bonesUsedBy(const engine::Mesh& mesh) {
    std::size_t used = 0;
    for (const engine::BoneWeights& w : mesh.boneWeights())
        for (std::size_t k = 0; k < 4; ++k)
            if (w.weights[k] != 0.0f) used = std::max<std::size_t>(used, w.bones[k] + 1u);
    // At least one, even when no weight is set: gpuMesh uses 0 to mark an unskinned mesh, and skin
    // reads the palette's first matrix. A highest weighted index of 6 gives 7.
    return std::max<std::size_t>(used, 1);
}

// Position, normal and uv of every vertex, followed for skinned meshes by
// its four bone indices (as floats, exact at these sizes) and weights.
std::vector<float> interleave(const engine::Mesh& mesh, bool skinned) {
    const std::vector<engine::Vec3> normals =
        mesh.normals().size() == mesh.vertexCount() ? mesh.normals() : normalsOf(mesh);
    const bool hasUv = mesh.uv().size() == mesh.vertexCount();
    std::vector<float> out;
    out.reserve(mesh.vertexCount() * (skinned ? kSkinnedStride : kPlainStride));
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        const engine::Vec3 p = mesh.vertices()[i];
        const engine::Vec3 n = normals[i];
        const engine::Vec2 uv = hasUv ? mesh.uv()[i] : engine::Vec2::zero();
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        if (!skinned) continue;
        const engine::BoneWeights& w = mesh.boneWeights()[i];
        // Unweighted slots may name any bone; they must stay inside the palette.
        for (std::size_t k = 0; k < 4; ++k) out.push_back(w.weights[k] != 0.0f ? static_cast<float>(w.bones[k]) : 0.0f);
        out.insert(out.end(), w.weights.begin(), w.weights.end());
    }
    return out;
}

// Describes one float attribute of the interleaved data, with stride and first counted in floats:
// 16 and 8 become 64 and 32 bytes. GL records the buffer bound to GL_ARRAY_BUFFER into the bound
// vertex array, so both must be bound before the call.
void attribute(GLuint slot, int size, std::size_t stride, std::size_t first) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride * sizeof(float)),
                          reinterpret_cast<const void*>(first * sizeof(float)));
}

std::shared_ptr<engine::Mesh> meshOf(engine::Renderer& renderer) {
    if (auto* meshRenderer = dynamic_cast<engine::MeshRenderer*>(&renderer)) return meshRenderer->mesh;
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(&renderer)) return skinned->mesh;
    return nullptr;
}

// The upper 3×3 of the inverse transpose, column-major, which keeps normals
// at right angles to surfaces under non-uniform scale.
std::array<float, 9> normalMatrix(const engine::Mat4& model) {
    const engine::Mat4 n = model.inverse().transpose();
    return {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
}

const engine::Light* shadowingSun(const std::vector<engine::Light*>& lights) {
    for (const engine::Light* light : lights)
        if (light->type == engine::LightType::Directional && light->shadows != engine::LightShadows::None) return light;
    return nullptr;
}

// A layer outside 0 to 31 gives no bit and so fails a mask test; shifting by such a number would
// be undefined.
std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

} // namespace

SceneRenderer::SceneRenderer() {
    m_surfacePrograms[0] = std::make_unique<SurfaceProgram>(SceneProgramKind{});
    m_sky = std::make_unique<SkyProgram>();
    m_skin = std::make_unique<SkinProgram>();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // One white texel, which leaves a colour unchanged when multiplied with it, bound where a
    // picture is missing. It has a single level, so the filter must not ask for mipmaps, as GL's
    // default minifying filter does.
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, mesh] : m_meshes) release(mesh);
    for (auto& [key, copy] : m_skinned) release(copy);
    for (auto& [key, texture] : m_textures) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &m_whiteTexture);
}

void SceneRenderer::draw(const engine::RenderSystem& render, int width, int height) {
    m_drawCalls = 0;
    // The count goes up before any view is drawn, because skinned copies and render targets are
    // stamped with it: a copy stamped with this number is reused for the rest of the frame.
    ++m_frame;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const engine::RenderSystem::View& view : render.views())
        if (view.camera) drawView(render, view, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    if (++m_framesSinceSweep >= kSweepInterval) forgetDead();
}

void SceneRenderer::drawView(const engine::RenderSystem& render, const engine::RenderSystem::View& view, int width,
                             int height) {
    std::vector<engine::Renderer*> seen;
    for (const auto& renderer : view.renderers)
        if (engine::Renderer* r = renderer.get(); r && r->isActiveAndEnabled()) seen.push_back(r);
    Destination destination{0, width, height};
    // `image` wins over `target`, and with neither the view goes to the window. bind must come
    // before framebuffer(), which only finds storage that exists. When it fails the whole view is
    // dropped, effects included.
    if (const engine::RenderTexture* into = view.image ? view.image.get() : view.target.get()) {
        if (!m_targets.bind(*into, m_frame)) return;
        destination = {m_targets.framebuffer(*into), into->width, into->height};
    }
    drawCamera(render, view, seen, destination);
    if (!view.effects.empty()) drawEffects(render, view, width, height);
}

void SceneRenderer::drawEffects(const engine::RenderSystem& render, const engine::RenderSystem::View& view, int width,
                                int height) {
    if (!m_effects) m_effects = std::make_unique<ImageEffectPasses>();
    ImageEffectPasses::Frame frame;
    frame.view = &view;
    frame.targets = &m_targets;
    frame.screen = render.screenImage();
    frame.globalKeywords = &render.globalKeywords();
    frame.textureOf = [this](const engine::Material::TextureSlot& slot) { return slotTexture(slot); };
    frame.whiteTexture = m_whiteTexture;
    frame.screenWidth = width;
    frame.screenHeight = height;
    frame.time = static_cast<float>(view.camera->world().time().sinceStart);
    frame.frame = m_frame;
    frame.log = &view.camera->world().log();
    for (const engine::RenderSystem::Blit& blit : view.effects)
        m_drawCalls += static_cast<std::size_t>(m_effects->draw(blit, frame));
    m_current = nullptr;
}

void SceneRenderer::drawCamera(const engine::RenderSystem& render, const engine::RenderSystem::View& view,
                               const std::vector<engine::Renderer*>& seen, const Destination& destination) {
    const engine::Camera& camera = *view.camera;
    // A new id makes a surface program reload its per-pass uniforms the first time this pass uses
    // it.
    ++m_pass.id;
    const std::vector<engine::Light*> lights = render.lights();
    const engine::Light* sun = shadowingSun(lights);
    m_pass.shadows = 0;
    // setCulling reads this flag. The shadow map is drawn from the light, so a mirroring camera
    // must not flip its winding; the view's own value is set after the shadow pass.
    m_pass.invertCulling = false;
    // Renders taken on demand go without shadows: one shadow map a frame.
    if (sun && (view.onDemand || !drawShadows(render, view, *sun))) sun = nullptr;
    // When `sun` was set to null above, the light falls in with the plain directional ones and
    // still shines, only without shadows.
    gatherLights(lights, sun, view.pixelLightLimit);
    m_pass.viewProjection = view.projection * view.worldToCamera;
    const engine::SkySystem* sky = engine::SkySystem::find(camera.world());
    m_pass.paint = skyPaint(sky);
    m_pass.eye = view.eye;
    m_pass.invertCulling = view.invertCulling;
    m_pass.viewport[0] = static_cast<float>(destination.width);
    m_pass.viewport[1] = static_cast<float>(destination.height);
    // The shadow pass may have left a depth program in use and its own framebuffer and viewport
    // bound, so program, framebuffer and viewport are all set again.
    m_current = nullptr;

    glBindFramebuffer(GL_FRAMEBUFFER, destination.framebuffer);
    glViewport(0, 0, destination.width, destination.height);
    switch (view.clearFlags) {
    case engine::CameraClearFlags::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);
        drawSky(view, m_pass.paint);
        break;
    case engine::CameraClearFlags::SolidColor:
        glClearColor(view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case engine::CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case engine::CameraClearFlags::Nothing: break;
    }

    const engine::Vec3 eye = view.eye;
    // Items are built before the drawing state is set, since makeItem may upload textures and
    // meshes or run the skinning program, all of which change GL bindings.
    std::vector<Item> opaque;
    std::vector<Item> seeThrough;
    for (engine::Renderer* renderer : seen) {
        // Such a renderer shows only through drawShadows, which leaves out just the mode Off.
        if (renderer->shadowCastingMode == engine::ShadowCastingMode::ShadowsOnly) continue;
        Item item;
        if (makeItem(*renderer, eye, item)) (item.blended ? seeThrough : opaque).push_back(item);
    }
    sortBackToFront(seeThrough);

    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, m_pass.shadows ? m_shadowMap.texture() : 0);
    // drawItem binds its main texture to whatever unit is active, so this one must stay selected
    // throughout the drawing.
    glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Item& item : opaque) drawItem(item);
    if (sky && sky->camera() == &camera && !view.onDemand) drawWeather(camera, *sky);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are tested against the opaque depths but write none, so two that cross
    // each other do not cut each other away.
    glDepthMask(GL_FALSE);
    for (const Item& item : seeThrough) drawItem(item);
    // glClear skips the depth buffer while the mask is closed, so it must be open again before the
    // next view.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // A later view may render into the texture that was a reflection here, and sampling a texture
    // while drawing into it is undefined in GL, so neither texture is left bound.
    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0 + kReflectionUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

bool SceneRenderer::drawShadows(const engine::RenderSystem& render, const engine::RenderSystem::View& view,
                                const engine::Light& sun) {
    const ShadowSettings settings = shadowSettings(render.quality(), sun.shadows);
    // After one failure m_shadowMapFailed keeps this from trying again, even at another
    // resolution, so the warning below is logged once.
    if (settings.filter == ShadowFilter::Off || m_shadowMapFailed) return false;
    const engine::Vec3 eye = view.eye;
    // The light's combined view and projection. It serves three ends: choosing casters, drawing
    // their depths and, in m_pass.shadowMatrix, looking them up later, so all three must use the
    // same box.
    const engine::Mat4 box =
        fitShadowBox(eye, view.forward, sun.transform().forward(), settings.distance, settings.resolution);

    // Casters come from every renderer, seen or not: what stands behind the
    // camera still shades what is in front of it.
    const engine::Frustum reach(box);
    std::vector<Item> casters;
    for (engine::Renderer* renderer : render.renderers()) {
        if (renderer->shadowCastingMode == engine::ShadowCastingMode::Off || !renderer->hasGeometry()) continue;
        if (!(view.cullingMask & layerBit(renderer->object().layer()))) continue;
        if (!reach.intersects(renderer->bounds())) continue;
        Item item;
        if (makeItem(*renderer, eye, item) && !item.blended) casters.push_back(item);
    }

    if (!m_shadowMap.begin(settings.resolution)) {
        m_shadowMapFailed = true;
        sun.world().log().write(engine::LogLevel::Warning, "Shadows are off: this OpenGL cannot render a " +
                                                               std::to_string(settings.resolution) +
                                                               " texel shadow map");
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
    for (std::size_t kind = 0; kind < m_depthPrograms.size(); ++kind) {
        std::unique_ptr<DepthProgram>& program = m_depthPrograms[kind];
        // Index 0 is the plain program and 1 the cutout one, the order drawDepth relies on. Both
        // get the matrix now because the box follows the view and the light.
        if (!program) program = std::make_unique<DepthProgram>(kind != 0);
        glUseProgram(program->id);
        glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, box.m);
    }
    // Depths are pushed away from the light, more on slopes, so that lit
    // faces do not shade themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeBias, kShadowConstantBias);
    for (const Item& item : casters) drawDepth(item);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_shadowMap.setSmooth(settings.filter == ShadowFilter::Soft);

    // Clip space −1..1 to the map's 0..1 texture coordinates and depth.
    const engine::Mat4 toTexture =
        engine::Mat4::translate({0.5f, 0.5f, 0.5f}) * engine::Mat4::scale({0.5f, 0.5f, 0.5f});
    m_pass.shadowMatrix = toTexture * box;
    m_pass.shadowTexel = 1.0f / static_cast<float>(settings.resolution);
    // In world units, one and a half times distance over resolution, so it shrinks as the map gets
    // finer: a distance of 50 at 1024 texels gives about 0.073.
    m_pass.shadowNormalOffset = 1.5f * settings.distance / static_cast<float>(settings.resolution);
    // 1 is hard, 2 soft, and the 0 set by drawCamera means none. useSurfaceProgram picks the
    // program variant from this number.
    m_pass.shadows = settings.filter == ShadowFilter::Soft ? 2 : 1;
    return true;
}

void SceneRenderer::drawSky(const engine::RenderSystem::View& view, const SkyPaint& paint) {
    // The axes are scaled to the half extents of the view at distance 1: a field of 60 degrees
    // gives 0.577 up and, at aspect 2, 1.155 to the right. Orthographic views use 0, which leaves
    // only the forward direction for the whole picture.
    const float halfHeight = view.orthographic ? 0.0f : std::tan(view.fieldOfView * 0.5f * engine::math::kDeg2Rad);
    const engine::Vec3 forward = view.forward;
    const engine::Vec3 right = view.right * (halfHeight * view.aspect);
    const engine::Vec3 up = view.up * halfHeight;
    const engine::Color& horizon = paint.horizon;
    const engine::Color& zenith = paint.zenith;
    const engine::Color& below = paint.below;
    glUseProgram(m_sky->id);
    glUniform3f(m_sky->forward, forward.x, forward.y, forward.z);
    glUniform3f(m_sky->right, right.x, right.y, right.z);
    glUniform3f(m_sky->up, up.x, up.y, up.z);
    glUniform3f(m_sky->horizon, horizon.r, horizon.g, horizon.b);
    glUniform3f(m_sky->zenith, zenith.r, zenith.g, zenith.b);
    glUniform3f(m_sky->below, below.r, below.g, below.b);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_sky->vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    m_current = nullptr;
}

void SceneRenderer::drawWeather(const engine::Camera& camera, const engine::SkySystem& sky) {
    const float rain = sky.rainAmount() * sky.particleEmission;
    const float snow = sky.snowAmount() * sky.particleEmission;
    if (rain <= 0.0f && snow <= 0.0f) return;
    if (!m_weather) m_weather = std::make_unique<WeatherParticles>();
    WeatherParticles::Frame frame;
    frame.viewProjection = m_pass.viewProjection;
    frame.eye = m_pass.eye;
    frame.time = static_cast<float>(camera.world().time().sinceStart);
    const float halfHeight = std::tan(camera.fieldOfView * 0.5f * engine::math::kDeg2Rad);
    // How many pixels one unit spans at distance 1: height 1080 at 60 degrees gives 540 / 0.577,
    // about 935. The floor keeps a field near zero from dividing by zero.
    frame.pixelsPerMetre = static_cast<float>(camera.pixelHeight()) * 0.5f / std::max(halfHeight, 1e-3f);
    frame.rain = rain;
    frame.snow = snow;
    // Drops catch the light around them: bright by day, dim at night.
    const SkyPaint& paint = m_pass.paint;
    // Ambient luminance of 0.45 or more counts as full light and 0.225 as half; below 0.054 the
    // level stays at the floor of 0.12.
    const float level = std::clamp(engine::luminance(paint.skyAmbient) / 0.45f, 0.12f, 1.0f);
    frame.light = engine::Color(level, level, level);
    m_weather->draw(frame);
    m_current = nullptr;
}

void SceneRenderer::gatherLights(const std::vector<engine::Light*>& lights, const engine::Light* sun, int limit) {
    // A negative limit means no limit but the program's own maximum; 0 leaves out all local
    // lights. Directional lights are not counted against it.
    const int localLimit = limit < 0 ? kMaxLocalLights : std::min(limit, kMaxLocalLights);
    Pass& p = m_pass;
    p.directionalCount = 0;
    p.localLights = 0;
    for (const engine::Light* light : lights) {
        const engine::Transform& t = light->transform();
        const engine::Vec3 forward = t.forward();
        const engine::Color c = light->color * light->intensity;
        // The shadowing sun has its own fields and uniforms. Counting it among the directional
        // lights as well would light surfaces twice.
        if (light == sun) {
            p.sunDirection = {forward.x, forward.y, forward.z};
            p.sunColor = {c.r, c.g, c.b};
            continue;
        }
        if (light->type == engine::LightType::Directional) {
            if (p.directionalCount == kMaxDirectionalLights) continue;
            const auto i = static_cast<std::size_t>(p.directionalCount++) * 3;
            std::copy_n(std::array<float, 3>{forward.x, forward.y, forward.z}.begin(), 3,
                        p.directionalDirection.begin() + static_cast<std::ptrdiff_t>(i));
            std::copy_n(std::array<float, 3>{c.r, c.g, c.b}.begin(), 3,
                        p.directionalColor.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Local lights beyond the limit are dropped in list order, without regard to distance. The
        // loop goes on, since directional lights may still follow.
        if (p.localLights >= localLimit) continue;
        const auto i = static_cast<std::size_t>(p.localLights++);
        const engine::Vec3 where = t.position();
        // spotAngle is the full cone in degrees; 60 gives a half cone of 30 and a stored cosine of
        // 0.866. The clamp keeps the half cone below 90 degrees and the cosine above zero.
        const float halfCone = std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * engine::math::kDeg2Rad;
        const float spot = light->type == engine::LightType::Spot ? 1.0f : 0.0f;
        const std::array<float, 4> position{where.x, where.y, where.z, spot};
        const std::array<float, 4> direction{forward.x, forward.y, forward.z, std::cos(halfCone)};
        std::copy_n(position.begin(), 4, p.localPosition.begin() + static_cast<std::ptrdiff_t>(i * 4));
        std::copy_n(direction.begin(), 4, p.localDirection.begin() + static_cast<std::ptrdiff_t>(i * 4));
        std::copy_n(std::array<float, 3>{c.r, c.g, c.b}.begin(), 3,
                    p.localColor.begin() + static_cast<std::ptrdiff_t>(i * 3));
        p.localRange[i] = std::max(light->range, 1e-3f);
    }
}

// Collects all that drawItem and drawDepth need, so they do not touch the renderer again. False
// means nothing to draw, and `item` is then unchanged. A renderer that both casts and is seen
// comes here twice in a pass, and the mesh, skin and texture caches spare the second call the
// uploads and the skinning.
bool SceneRenderer::makeItem(engine::Renderer& renderer, engine::Vec3 eye, Item& item) {
    const std::shared_ptr<engine::Mesh> mesh = meshOf(renderer);
    if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return false;
    GpuMesh* gpu = gpuMesh(mesh);
    const engine::Transform& t = renderer.transform();
    item.vertexArray = gpu->vertexArray;
    item.indexCount = gpu->indexCount;
    item.model = t.localToWorldMatrix();
    item.mirrored = item.model.determinant() < 0.0f;
    auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(&renderer);
    if (skinned && gpu->bonesUsed > 0) {
        const SkinFit fit = skinFit(skinned->bones.size(), mesh->bindPoses().size(), gpu->bonesUsed);
        if (fit == SkinFit::Skinned) {
            const SkinnedCopy& copy = skinnedCopy(*skinned, *gpu);
            item.vertexArray = copy.vertexArray;
            // The skinned vertices are already in world space, so the model matrix must not move
            // them a second time.
            item.model = engine::Mat4::identity();
            item.mirrored = copy.mirrored;
        } else if (!gpu->warned) {
            // The flag lives with the upload, so a mesh is reported once and again only after it
            // has been uploaded anew. It is then drawn with its own model matrix in its unskinned
            // shape.
            gpu->warned = true;
            const std::string why = fit == SkinFit::TooManyBones
                                        ? std::to_string(skinned->bones.size()) + " bones, more than the " +
                                              std::to_string(kMaxSkinBones) + " a mesh can be skinned by"
                                        : "weights for " + std::to_string(gpu->bonesUsed) + " bones but " +
                                              std::to_string(skinned->bones.size()) + " bones and " +
                                              std::to_string(mesh->bindPoses().size()) + " bind poses";
            renderer.world().log().write(engine::LogLevel::Warning,
                                         "Mesh '" + mesh->name + "' is drawn unskinned: " + why, &renderer);
        }
    }
    const std::shared_ptr<engine::Material> material = renderer.sharedMaterial();
    const MaterialKind kind = materialKind(material.get());
    item.blended = kind.blended;
    item.cutout = kind.cutout;
    item.cutoff = kind.cutoff;
    item.twoSided = kind.twoSided;
    item.reflective = kind.reflective;
    if (kind.reflective) item.reflection = materialTexture(material.get(), "_ReflectionTex");
    // Affects the shadow map alone: drawItem goes by twoSided, so a renderer set to cast from both
    // sides still hides its back faces in the picture.
    item.castsBothSides = kind.twoSided || renderer.shadowCastingMode == engine::ShadowCastingMode::TwoSided;
    const engine::Color c = material ? material->color() : engine::Color::white();
    std::copy_n(std::array<float, 4>{c.r, c.g, c.b, c.a}.begin(), 4, item.color);
    item.texture = materialTexture(material.get(), "_MainTex");
    item.uvOffset = material ? material->mainTextureOffset() : engine::Vec2::zero();
    item.receiveShadows = renderer.receiveShadows;
    item.distance = engine::Vec3::distance(eye, renderer.bounds().center);
    return true;
}

// Skinning happens here, before the first pass that needs it: the copy is
// drawn by every pass of the frame.
const SceneRenderer::SkinnedCopy& SceneRenderer::skinnedCopy(engine::SkinnedMeshRenderer& renderer,
                                                             const GpuMesh& mesh) {
    // Entries are keyed by address, and a new renderer can take over a dead one's. The reference
    // tells them apart and lets forgetDead see when the renderer is gone.
    SkinnedCopy& copy = m_skinned[&renderer];
    if (copy.source.get() != &renderer) copy.source = engine::Ref<engine::Renderer>(&renderer);
    if (copy.frame != m_frame) skin(renderer, mesh, copy);
    return copy;
}

void SceneRenderer::skin(const engine::SkinnedMeshRenderer& renderer, const GpuMesh& mesh, SkinnedCopy& copy) {
    // The upload number differs for every upload, so a changed mesh is noticed even at the same
    // address. The copy's vertex array refers to the mesh's index buffer, which a new upload
    // replaces, so it has to be rebuilt with it.
    if (copy.meshUpload != mesh.upload || copy.vertexCount != mesh.vertexCount) {
        release(copy);
        copy.meshUpload = mesh.upload;
        copy.vertexCount = mesh.vertexCount;
        glGenVertexArrays(1, &copy.vertexArray);
        glGenBuffers(1, &copy.vertexBuffer);
        glBindVertexArray(copy.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, copy.vertexBuffer);
        // Room for position, normal and uv only, as bones and weights are used up by skinning:
        // 1000 vertices take 32000 bytes. The skinning draw fills it, hence no data here.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertexCount * kPlainStride * sizeof(float)), nullptr,
                     GL_STREAM_COPY);
        // The indices are shared with the mesh, since skinning moves vertices but keeps their
        // order. The binding is stored in the vertex array bound above.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        attribute(kPositionAttribute, 3, kPlainStride, 0);
        attribute(kNormalAttribute, 3, kPlainStride, 3);
        attribute(kUvAttribute, 2, kPlainStride, 6);
    }
    copy.frame = m_frame;
    m_palette.clear();
    const engine::Mat4 meshToWorld = renderer.transform().localToWorldMatrix();
    appendBonePalette(renderer.bones, renderer.mesh->bindPoses(), mesh.bonesUsed, meshToWorld, m_palette);
    // The first matrix speaks for the whole mesh: a negative determinant means the winding is
    // turned around. Reading it relies on bonesUsed being above 0, which makeItem checks.
    copy.mirrored = m_palette.front().determinant() < 0.0f;

    glUseProgram(m_skin->id);
    m_current = nullptr;
    glUniformMatrix4fv(m_skin->bones, static_cast<GLsizei>(m_palette.size()), GL_FALSE,
                       reinterpret_cast<const float*>(m_palette.data()));
    glBindVertexArray(mesh.vertexArray);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, copy.vertexBuffer);
    glEnable(GL_RASTERIZER_DISCARD);
    // Each vertex goes through as one point, so the output has the same vertices in the same order
    // and the mesh's triangles still fit. Nothing is rasterised.
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(mesh.vertexCount));
    glEndTransformFeedback();
    glDisable(GL_RASTERIZER_DISCARD);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    ++m_drawCalls;
}

const SurfaceProgram& SceneRenderer::useSurfaceProgram(const Item& item) {
    const Pass& p = m_pass;
    const SceneProgramKind kind{p.localLights, false, item.cutout, p.shadows, item.reflective};
    // Numbers the variants without gaps: cutout takes 0 or 1 and shadows 0 to 2, so these two give
    // 0 to 5, and reflection adds 6. Cutout with soft shadows is 1 + 4 = 5. Each variant then has
    // a slot for every light count from 0 to kMaxLocalLights.
    const int variant = (kind.cutout ? 1 : 0) + 2 * kind.shadows + 6 * (kind.reflective ? 1 : 0);
    std::unique_ptr<SurfaceProgram>& slot =
        m_surfacePrograms[static_cast<std::size_t>(kind.localLights + (kMaxLocalLights + 1) * variant)];
    if (!slot) slot = std::make_unique<SurfaceProgram>(kind);
    const SurfaceProgram& program = *slot;
    if (m_current == &program) return program;
    m_current = &program;
    glUseProgram(program.id);
    // Uniform values stay in a program when another is used, so the shared ones are sent once per
    // pass. Coming back to a program within the pass costs only the switch.
    if (slot->pass == p.id) return program;
    slot->pass = p.id;
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, p.viewProjection.m);
    const SkyPaint& paint = p.paint;
    glUniform3f(program.skyAmbient, paint.skyAmbient.r, paint.skyAmbient.g, paint.skyAmbient.b);
    glUniform3f(program.groundAmbient, paint.groundAmbient.r, paint.groundAmbient.g, paint.groundAmbient.b);
    glUniform3f(program.eye, p.eye.x, p.eye.y, p.eye.z);
    glUniform3f(program.fogColor, paint.fog.r, paint.fog.g, paint.fog.b);
    glUniform1f(program.fogDensitySquared, paint.fogDensity * paint.fogDensity);
    glUniform1i(program.directionalCount, p.directionalCount);
    glUniform2f(program.viewportSize, p.viewport[0], p.viewport[1]);
    glUniform3fv(program.directionalDirection, kMaxDirectionalLights, p.directionalDirection.data());
    glUniform3fv(program.directionalColor, kMaxDirectionalLights, p.directionalColor.data());
    if (p.localLights > 0) {
        const auto count = static_cast<GLsizei>(p.localLights);
        glUniform4fv(program.localPosition, count, p.localPosition.data());
        glUniform4fv(program.localDirection, count, p.localDirection.data());
        glUniform3fv(program.localColor, count, p.localColor.data());
        glUniform1fv(program.localRange, count, p.localRange.data());
    }
    if (p.shadows > 0) {
        glUniform3fv(program.sunDirection, 1, p.sunDirection.data());
        glUniform3fv(program.sunColor, 1, p.sunColor.data());
        glUniformMatrix4fv(program.shadowMatrix, 1, GL_FALSE, p.shadowMatrix.m);
        glUniform1f(program.shadowTexel, p.shadowTexel);
        glUniform1f(program.shadowNormalOffset, p.shadowNormalOffset);
    }
    return program;
}

void SceneRenderer::drawItem(const Item& item) {
    const SurfaceProgram& program = useSurfaceProgram(item);
    setCulling(item, GL_BACK);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, item.model.m);
    const std::array<float, 9> normals = normalMatrix(item.model);
    glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, normals.data());
    glUniform4fv(program.color, 1, item.color);
    glUniform2f(program.uvOffset, item.uvOffset.x, item.uvOffset.y);
    glUniform1f(program.cutoff, item.cutoff);
    // Shadows belong to the pass and pick the program, so a surface that takes none is told so by
    // this uniform instead of by another program.
    glUniform1f(program.shadowStrength, item.receiveShadows ? 1.0f : 0.0f);
    if (item.reflective) {
        glActiveTexture(GL_TEXTURE0 + kReflectionUnit);
        glBindTexture(GL_TEXTURE_2D, item.reflection);
        glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
    }
    glBindTexture(GL_TEXTURE_2D, item.texture);
    glBindVertexArray(item.vertexArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT, nullptr);
    ++m_drawCalls;
}

// Runs inside drawShadows, which has already set the light's matrix in both programs, closed the
// colour mask and selected the main texture unit. Only depth is written, so lights and normals are
// left out.
void SceneRenderer::drawDepth(const Item& item) {
    const DepthProgram& program = *m_depthPrograms[item.cutout ? 1 : 0];
    glUseProgram(program.id);
    if (item.castsBothSides)
        glDisable(GL_CULL_FACE);
    else
        setCulling(item, GL_BACK);
    // Only a cutout needs its alpha, from colour and texture, so that the shadow has the same
    // holes as the picture.
    if (item.cutout) {
        glUniform1f(program.colorAlpha, item.color[3]);
        glUniform2f(program.uvOffset, item.uvOffset.x, item.uvOffset.y);
        glUniform1f(program.cutoff, item.cutoff);
        glBindTexture(GL_TEXTURE_2D, item.texture);
    }
    glUniformMatrix4fv(program.model, 1, GL_FALSE, item.model.m);
    glBindVertexArray(item.vertexArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT, nullptr);
    ++m_drawCalls;
}

// Two-sided surfaces are drawn from both sides; the others lose `cullFace`.
void SceneRenderer::setCulling(const Item& item, GLenum cullFace) {
    if (item.twoSided) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cullFace);
    // A mirrored transform or view turns the winding around.
    glFrontFace(item.mirrored != m_pass.invertCulling ? GL_CCW : GL_CW);
}

SceneRenderer::GpuMesh* SceneRenderer::gpuMesh(const std::shared_ptr<engine::Mesh>& mesh) {
    GpuMesh& gpu = m_meshes[mesh.get()];
    // A new entry has an empty stamp, which matches no mesh, so first use, a changed version and a
    // reused address all go on to the upload.
    if (gpu.stamp.shows(mesh)) return &gpu;
    release(gpu);

    // interleave reads one weight entry per vertex, so a mesh with fewer or more is uploaded in
    // the plain layout and drawn unskinned.
    const bool skinned = mesh->isSkinned() && mesh->boneWeights().size() == mesh->vertexCount();
    const std::vector<float> interleaved = interleave(*mesh, skinned);
    gpu.stamp = MeshStamp::of(mesh);
    gpu.vertexCount = mesh->vertexCount();
    gpu.indexCount = mesh->triangles().size();
    gpu.bonesUsed = skinned ? bonesUsedBy(*mesh) : 0;
    gpu.upload = ++m_uploads;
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
    const std::size_t stride = skinned ? kSkinnedStride : kPlainStride;
    attribute(kPositionAttribute, 3, stride, 0);
    attribute(kNormalAttribute, 3, stride, 3);
    attribute(kUvAttribute, 2, stride, 6);
    if (skinned) {
        attribute(kBonesAttribute, 4, stride, 8);
        attribute(kWeightsAttribute, 4, stride, 12);
    }
    glBindVertexArray(0);
    return &gpu;
}

GLuint SceneRenderer::gpuTexture(const std::shared_ptr<const engine::Texture2D>& texture) {
    if (!texture || !texture->hasPixels()) return m_whiteTexture;
    GpuTexture& gpu = m_textures[texture.get()];
    if (gpu.source.lock() == texture) return gpu.id;
    // There is an old id only when the texture once at this address has died and another took its
    // place.
    if (gpu.id) glDeleteTextures(1, &gpu.id);
    gpu.source = texture;
    glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
    // The minifying filter below blends between mipmap levels, and without them GL would treat the
    // texture as incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Repeating, so that an offset scrolls the picture round.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return gpu.id;
}

GLuint SceneRenderer::slotTexture(const engine::Material::TextureSlot& slot) {
    if (slot.renderTexture) return m_targets.color(*slot.renderTexture);
    // Pixels are checked here too, because gpuTexture would answer with the white texture where
    // callers need 0 for none.
    return slot.texture && slot.texture->hasPixels() ? gpuTexture(slot.texture) : 0;
}

// A missing material, an absent property and an empty slot all end as white, so draws need no
// check of their own.
GLuint SceneRenderer::materialTexture(const engine::Material* material, const char* property) {
    if (!material) return m_whiteTexture;
    const auto& textures = material->textures();
    const auto it = textures.find(property);
    const GLuint id = it == textures.end() ? 0 : slotTexture(it->second);
    return id ? id : m_whiteTexture;
}

void SceneRenderer::release(GpuMesh& mesh) {
    if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = GpuMesh{};
}

// Leaves `source` and `frame` alone, unlike the release of a mesh: skin calls this on a live entry
// whose source skinnedCopy has just set, and forgetDead would drop the copy without it.
void SceneRenderer::release(SkinnedCopy& copy) {
    if (copy.vertexArray) glDeleteVertexArrays(1, &copy.vertexArray);
    if (copy.vertexBuffer) glDeleteBuffers(1, &copy.vertexBuffer);
    copy.vertexArray = 0;
    copy.vertexBuffer = 0;
    copy.meshUpload = 0;
    copy.vertexCount = 0;
}

void SceneRenderer::forgetDead() {
    m_framesSinceSweep = 0;
    m_targets.sweep(m_frame, kSweepInterval);
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (!it->second.stamp.source.expired()) {
            ++it;
            continue;
        }
        release(it->second);
        it = m_meshes.erase(it);
    }
    // Copies of renderers that are gone or were not drawn since the last sweep.
    for (auto it = m_skinned.begin(); it != m_skinned.end();) {
        // Both must hold for a copy to stay: one last skinned 299 frames ago is kept while its
        // renderer lives, one at 300 is freed and made again when the renderer is next drawn.
        if (it->second.source && m_frame - it->second.frame < kSweepInterval) {
            ++it;
            continue;
        }
        release(it->second);
        it = m_skinned.erase(it);
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = m_textures.erase(it);
    }
}

} // namespace app
