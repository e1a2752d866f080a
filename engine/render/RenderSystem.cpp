/*
 * Records camera renders as views: the renderers a camera sees, its state and the blits of its
 * image effects. render() settles visibility first, puts the views gathered on demand in m_early
 * at the front of m_views, then takes the enabled cameras in draw order. For each one,
 * renderCamera() runs the before-draw hooks, captures the camera and then runs the after-render
 * hooks, which need a view to record their blits in. m_inPass picks the list that views and blits
 * go to. Hooks may start renders of their own, so the current camera and the blit target are saved
 * and put back around each render.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

template <class T>
std::vector<T*> enabledOf(const RefList<T>& list) {
    std::vector<T*> out = list.items();
    std::erase_if(out, [](const T* item) { return !item->isActiveAndEnabled(); });
    return out;
}

// A layer outside 0..31 gives no bit and so matches no culling mask; shifting by such a number
// would be undefined. Layer 5 gives 32.
std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// The size stays 0 by 0 until imagesOf() or screen() sets it, which they do each time they hand
// the image out.
std::shared_ptr<RenderTexture> image(const char* name) {
    auto texture = std::make_shared<RenderTexture>(0, 0, 24, name);
    texture->create();
    return texture;
}

} // namespace

RenderSystem::RenderSystem() : m_screen(image("Screen")) {
    for (std::string_view name : shaders::kAll) registerShader(name);
}

void RenderSystem::registerCamera(Camera& camera) { m_cameras.add(camera); }

void RenderSystem::unregisterCamera(Camera& camera) {
    m_cameras.remove(camera);
    // Views already taken share ownership of the images they use, so those outlive this entry.
    m_images.erase(camera.instanceId());
}

void RenderSystem::registerLight(Light& light) { m_lights.add(light); }
void RenderSystem::unregisterLight(Light& light) { m_lights.remove(light); }
void RenderSystem::registerRenderer(Renderer& renderer) { m_renderers.add(renderer); }
void RenderSystem::unregisterRenderer(Renderer& renderer) { m_renderers.remove(renderer); }

std::vector<Camera*> RenderSystem::cameras() const {
    std::vector<Camera*> out = enabledOf(m_cameras);
    // Stable, so cameras of equal depth keep their list order: depths 1, 0, 0 come out as the
    // second, the third, then the first.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

std::vector<Light*> RenderSystem::lights() const { return enabledOf(m_lights); }

std::vector<Renderer*> RenderSystem::renderers() const { return enabledOf(m_renderers); }

// Works on the unsorted list: the first enabled camera with the tag wins, otherwise the first
// enabled one, whatever their depths.
Camera* RenderSystem::mainCamera() const {
    const std::vector<Camera*> enabled = enabledOf(m_cameras);
    for (Camera* camera : enabled)
        if (camera->object().compareTag("MainCamera")) return camera;
    return enabled.empty() ? nullptr : enabled.front();
}

Camera* RenderSystem::currentCamera() const { return m_current.get(); }

void RenderSystem::registerShader(std::string_view name) { m_shaders.emplace(name); }

// Only the unsupported names are stored, so a name that was never registered counts as supported
// too.
void RenderSystem::setShaderSupported(std::string_view name, bool supported) {
    if (supported)
        m_unsupported.erase(std::string(name));
    else
        m_unsupported.emplace(name);
}

void RenderSystem::render(World& world) {
    const Camera* main = Camera::main();
    world.setViewPoint(main ? std::optional<Vec3>(main->transform().position()) : std::nullopt);
    // seen[i] belongs to eyes[i], so this order must be the one updateVisibility() gets from its
    // own call to cameras().
    const std::vector<Camera*> eyes = cameras();
    std::vector<std::vector<Ref<Renderer>>> seen;
    updateVisibility(seen);
    // Replaces last frame's views. m_inPass is still false during the visibility callbacks, so a
    // render started by one of them lands in m_early and is included here.
    m_views = std::move(m_early);
    m_early.clear();
    m_inPass = true;
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        Camera* camera = i < seen.size() ? eyes[i] : nullptr;
        // Checked again, because a visibility callback or an earlier camera's hook may have
        // disabled this camera since the list was made.
        if (camera && camera->isActiveAndEnabled()) renderCamera(world, *camera, std::move(seen[i]), false);
    }
    m_inPass = false;
}

void RenderSystem::updateVisibility(std::vector<std::vector<Ref<Renderer>>>& seen) {
    m_cameras.prune();
    m_lights.prune();
    m_renderers.prune();

    struct Eye {
        Frustum frustum;
        std::uint32_t mask;
    };
    std::vector<Eye> eyes;
    for (Camera* camera : cameras()) eyes.push_back({camera->frustum(), camera->cullingMask});
    seen.assign(eyes.size(), {});

    std::vector<Renderer*> changed;
    for (Renderer* each : m_renderers.items()) {
        Renderer& renderer = *each;
        // Stays false for a disabled renderer or one without geometry, so one that was visible
        // before gets onBecameInvisible.
        bool visible = false;
        if (renderer.isActiveAndEnabled() && renderer.hasGeometry()) {
            const std::uint32_t bit = layerBit(renderer.object().layer());
            const Bounds bounds = renderer.bounds();
            for (std::size_t i = 0; i < eyes.size(); ++i)
                if ((eyes[i].mask & bit) && eyes[i].frustum.intersects(bounds)) {
                    seen[i].emplace_back(renderer);
                    visible = true;
                }
        }
        if (visible != renderer.m_visible) {
            renderer.m_visible = visible;
            changed.push_back(&renderer);
        }
    }

    // Callbacks may create or destroy things, so the changes are delivered after the pass.
    std::vector<Ref<Renderer>> pending(changed.begin(), changed.end());
    for (const Ref<Renderer>& ref : pending) {
        Renderer* renderer = ref.get();
        if (!renderer) continue;
        World& world = renderer->world();
        const bool visible = renderer->m_visible;
        for (Component* component : renderer->object().getComponents<Component>()) {
            if (visible)
                world.guarded(*component, "onBecameVisible", [&] { component->onBecameVisible(); });
            else
                world.guarded(*component, "onBecameInvisible", [&] { component->onBecameInvisible(); });
        }
    }
}

// The same test as in updateVisibility(), but for one camera and without touching m_visible, so a
// render on demand neither changes isVisible() nor fires visibility callbacks. The camera itself
// need not be enabled.
std::vector<Ref<Renderer>> RenderSystem::seenBy(const Camera& camera) const {
    const Frustum frustum = camera.frustum();
    std::vector<Ref<Renderer>> out;
    for (Renderer* renderer : m_renderers.items())
        if (renderer->isActiveAndEnabled() && renderer->hasGeometry() &&
            (camera.cullingMask & layerBit(renderer->object().layer())) && frustum.intersects(renderer->bounds()))
            out.emplace_back(*renderer);
    return out;
}

void RenderSystem::renderNow(Camera& camera) {
    // m_rendering holds the nested calls: camera A may render B from a hook, but B rendering A
    // again would recurse, so that throws.
    if (std::find(m_rendering.begin(), m_rendering.end(), &camera) != m_rendering.end())
        throw std::logic_error("Camera '" + camera.object().name() +
                               "' is rendering already: a render inside its own is left out");
    m_renderers.prune();
    m_rendering.push_back(&camera);
    try {
        renderCamera(camera.world(), camera, seenBy(camera), true);
    } catch (...) {
        // Without this a failed render would leave the camera listed, and each later renderNow()
        // for it would throw.
        m_rendering.pop_back();
        throw;
    }
    m_rendering.pop_back();
}

void RenderSystem::renderCamera(World& world, Camera& camera, std::vector<Ref<Renderer>> seen, bool onDemand) {
    // A nested render must give the outer hook its own camera back, as blit() finds the images
    // through m_current.
    const Ref<Camera> previous = m_current;
    runBeforeDrawHooks(world, camera, seen);
    std::vector<View>& list = m_inPass ? m_views : m_early;
    // Captured after the hooks, so what they change on the camera still counts, and the renders
    // they started already stand before this view.
    list.push_back(capture(camera, onDemand));
    list.back().renderers = std::move(seen);
    // Passed as an index, not a reference: a render started by an effect hook appends to the same
    // list and may move its elements.
    runEffects(world, camera, list.size() - 1);
    m_current = previous;
}

RenderSystem::View RenderSystem::capture(Camera& camera, bool onDemand) const {
    View view;
    view.camera = Ref<Camera>(camera);
    view.worldToCamera = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    // The inverse takes camera space to world space, so the camera's origin becomes the eye point.
    // A worldToCamera that only shifts by -10 along z gives an eye at z = 10. The axes are
    // normalized because the matrix may carry scale.
    const Mat4 toWorld = view.worldToCamera.inverse();
    view.eye = toWorld.multiplyPoint3x4(Vec3::zero());
    view.right = toWorld.multiplyVector(Vec3::right()).normalized();
    view.up = toWorld.multiplyVector(Vec3::up()).normalized();
    view.forward = toWorld.multiplyVector(Vec3::forward()).normalized();
    view.fieldOfView = camera.fieldOfView;
    view.aspect = camera.aspect();
    view.orthographic = camera.orthographic;
    view.clearFlags = camera.clearFlags;
    view.backgroundColor = camera.backgroundColor;
    view.cullingMask = camera.cullingMask;
    view.target = camera.targetTexture;
    view.invertCulling = m_invertCulling;
    view.depthTexture = camera.depthTextureMode == DepthTextureMode::Depth;
    view.onDemand = onDemand;
    // Fixed at capture, so a later quality change does not reach a view already taken.
    view.pixelLightLimit = onDemand ? m_quality.pixelLightCount : -1;
    return view;
}

void RenderSystem::runBeforeDrawHooks(World& world, Camera& camera, const std::vector<Ref<Renderer>>& seen) {
    m_current = Ref<Camera>(camera);
    for (const Ref<Renderer>& ref : seen) {
        Renderer* renderer = ref.get();
        // An earlier hook may have destroyed or disabled this renderer after the list was made.
        if (!renderer || !renderer->isActiveAndEnabled()) continue;
        for (Component* component : renderer->object().getComponents<Component>())
            if (component->isActiveAndEnabled())
                world.guarded(*component, "onBeforeCameraDraw", [&] { component->onBeforeCameraDraw(camera); });
    }
    // The effect hooks come next and need this camera as the current one, whatever the hooks above
    // left there.
    m_current = Ref<Camera>(camera);
}

// Every hook is handed the camera's image and its destination. When several
// draw into the destination, each one's output is moved to a chain image
// that the next one reads in place of the camera's image.
void RenderSystem::runEffects(World& world, Camera& camera, std::size_t viewIndex) {
    std::vector<View>& list = m_inPass ? m_views : m_early;
    // An unordered_map keeps references to its elements valid when a nested render adds another
    // camera's images.
    CameraImages& images = imagesOf(camera);
    const std::shared_ptr<RenderTexture> destination = camera.targetTexture ? camera.targetTexture : screen(world);
    const std::shared_ptr<RenderTexture> image = images.image;
    // Opens blit() for this view. The old values go back afterwards, so a nested render returns
    // blits to the outer view.
    const bool wasTaking = std::exchange(m_takingBlits, true);
    const std::size_t wasView = std::exchange(m_blitView, viewIndex);
    struct Range {
        std::size_t begin;
        std::size_t end;
    };
    // One index range, end excluded, into the view's effects for each component that drew into the
    // destination.
    std::vector<Range> writers;
    for (Component* component : camera.object().getComponents<Component>()) {
        if (!component->isActiveAndEnabled()) continue;
        const std::size_t begin = list[viewIndex].effects.size();
        world.guarded(*component, "onAfterCameraRender", [&] { component->onAfterCameraRender(*image, *destination); });
        // Looked up afresh after the hook, since it may have grown both the view list and the
        // effects.
        const std::vector<Blit>& effects = list[viewIndex].effects;
        const bool wrote = std::any_of(effects.begin() + static_cast<std::ptrdiff_t>(begin), effects.end(),
                                       [&](const Blit& b) { return b.destination == destination; });
        if (wrote) writers.push_back({begin, effects.size()});
    }
    m_takingBlits = wasTaking;
    m_blitView = wasView;

    std::vector<Blit>& effects = list[viewIndex].effects;
    // With writers A, B and C, A is redirected to chain[0], B reads that and writes chain[1], and
    // C reads chain[1] and writes the destination. Two images are enough because each link is read
    // before it is written again. With fewer than two writers nothing is rewritten.
    for (std::size_t i = 0; i + 1 < writers.size(); ++i) {
        const std::shared_ptr<RenderTexture>& link = images.chain[i % 2];
        for (std::size_t b = writers[i].begin; b < writers[i].end; ++b)
            if (effects[b].destination == destination) effects[b].destination = link;
        for (std::size_t b = writers[i + 1].begin; b < writers[i + 1].end; ++b)
            if (effects[b].source == image) effects[b].source = link;
    }
    // Stays null when no blit was recorded.
    if (!effects.empty()) list[viewIndex].image = image;
}

// Draws nothing: it appends a Blit to the view whose after-render hooks are running.
void RenderSystem::blit(RenderTexture& source, RenderTexture& destination, const Material* material) {
    std::vector<View>& list = m_inPass ? m_views : m_early;
    Camera* camera = m_current.get();
    // Matches by address to turn the reference into shared ownership. Only the current camera's
    // image, its target texture and the screen image are accepted.
    const auto known = [&](const RenderTexture& texture) -> std::shared_ptr<RenderTexture> {
        if (!camera) return nullptr;
        CameraImages& images = imagesOf(*camera);
        if (&texture == images.image.get()) return images.image;
        if (camera->targetTexture && &texture == camera->targetTexture.get()) return camera->targetTexture;
        if (&texture == m_screen.get()) return m_screen;
        return nullptr;
    };
    std::shared_ptr<RenderTexture> from = known(source);
    std::shared_ptr<RenderTexture> to = known(destination);
    if (!m_takingBlits || m_blitView >= list.size() || !from || !to) {
        // Each rejected blit is dropped, but only the first one is logged, so a hook that fails
        // every frame does not flood the log.
        if (!std::exchange(m_warnedBlit, true))
            World::current().log().write(LogLevel::Warning,
                                         "A blit from '" + source.name + "' to '" + destination.name +
                                             "' outside the images of a camera's after-render hook is left out");
        return;
    }
    list[m_blitView].effects.push_back(
        {std::move(from), std::move(to), material ? std::make_shared<const Material>(*material) : nullptr});
}

RenderSystem::CameraImages& RenderSystem::imagesOf(const Camera& camera) {
    CameraImages& images = m_images[camera.instanceId()];
    if (!images.image) {
        images.image = image("CameraImage");
        images.chain[0] = image("CameraChainA");
        images.chain[1] = image("CameraChainB");
    }
    // The sizes are refreshed on each call, so the images follow the camera's pixel size. The list
    // copies the pointers, not the textures.
    for (const auto& texture : {images.image, images.chain[0], images.chain[1]}) {
        texture->width = camera.pixelWidth();
        texture->height = camera.pixelHeight();
    }
    return images;
}

// Updates the one screen image in place; blit() recognizes it by address, so it must not be
// replaced.
std::shared_ptr<RenderTexture> RenderSystem::screen(World& world) {
    m_screen->width = world.service<DeviceInfo>().screenWidth();
    m_screen->height = world.service<DeviceInfo>().screenHeight();
    return m_screen;
}

} // namespace engine
