#include "engine/render/RenderSystem.h"

#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

template <class T>
std::vector<T*> enabledOf(const RefList<T>& list) {
    std::vector<T*> out = list.items();
    std::erase_if(out, [](const T* item) { return !item->isActiveAndEnabled(); });
    return out;
}

std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

} // namespace

RenderSystem::RenderSystem() : m_screen(0, 0, 24, "Screen") { m_screen.create(); }

void RenderSystem::registerCamera(Camera& camera) { m_cameras.add(camera); }

void RenderSystem::unregisterCamera(Camera& camera) {
    m_cameras.remove(camera);
    m_images.erase(camera.instanceId());
}

void RenderSystem::registerLight(Light& light) { m_lights.add(light); }
void RenderSystem::unregisterLight(Light& light) { m_lights.remove(light); }
void RenderSystem::registerRenderer(Renderer& renderer) { m_renderers.add(renderer); }
void RenderSystem::unregisterRenderer(Renderer& renderer) { m_renderers.remove(renderer); }

std::vector<Camera*> RenderSystem::cameras() const {
    std::vector<Camera*> out = enabledOf(m_cameras);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

std::vector<Light*> RenderSystem::lights() const { return enabledOf(m_lights); }

std::vector<Renderer*> RenderSystem::renderers() const { return enabledOf(m_renderers); }

Camera* RenderSystem::mainCamera() const {
    const std::vector<Camera*> enabled = enabledOf(m_cameras);
    for (Camera* camera : enabled)
        if (camera->object().compareTag("MainCamera")) return camera;
    return enabled.empty() ? nullptr : enabled.front();
}

Camera* RenderSystem::currentCamera() const { return m_current.get(); }

void RenderSystem::render(World& world) {
    updateVisibility();
    for (const View& view : m_views) {
        Camera* camera = view.camera.get();
        if (camera && camera->isActiveAndEnabled()) runDrawHooks(world, *camera, view.renderers);
    }
}

void RenderSystem::updateVisibility() {
    m_cameras.prune();
    m_lights.prune();
    m_renderers.prune();

    struct Eye {
        Frustum frustum;
        std::uint32_t mask;
    };
    std::vector<Eye> eyes;
    m_views.clear();
    for (Camera* camera : cameras()) {
        eyes.push_back({camera->frustum(), camera->cullingMask});
        m_views.push_back({Ref<Camera>(camera), {}});
    }

    std::vector<Renderer*> changed;
    for (Renderer* each : m_renderers.items()) {
        Renderer& renderer = *each;
        bool seen = false;
        if (renderer.isActiveAndEnabled() && renderer.hasGeometry()) {
            const std::uint32_t bit = layerBit(renderer.object().layer());
            const Bounds bounds = renderer.bounds();
            for (std::size_t i = 0; i < eyes.size(); ++i)
                if ((eyes[i].mask & bit) && eyes[i].frustum.intersects(bounds)) {
                    m_views[i].renderers.emplace_back(renderer);
                    seen = true;
                }
        }
        if (seen != renderer.m_visible) {
            renderer.m_visible = seen;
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

void RenderSystem::runDrawHooks(World& world, Camera& camera, const std::vector<Ref<Renderer>>& seen) {
    m_current = Ref<Camera>(camera);
    for (const Ref<Renderer>& ref : seen) {
        Renderer* renderer = ref.get();
        if (!renderer || !renderer->isActiveAndEnabled()) continue;
        for (Component* component : renderer->object().getComponents<Component>())
            if (component->isActiveAndEnabled())
                world.guarded(*component, "onBeforeCameraDraw", [&] { component->onBeforeCameraDraw(camera); });
    }
    RenderTexture& source = imageOf(camera);
    RenderTexture& destination = camera.targetTexture ? *camera.targetTexture : screen(world);
    for (Component* component : camera.object().getComponents<Component>())
        if (component->isActiveAndEnabled())
            world.guarded(*component, "onAfterCameraRender",
                          [&] { component->onAfterCameraRender(source, destination); });
    m_current = nullptr;
}

RenderTexture& RenderSystem::imageOf(const Camera& camera) {
    std::unique_ptr<RenderTexture>& image = m_images[camera.instanceId()];
    if (!image) image = std::make_unique<RenderTexture>(0, 0, 24, "CameraImage");
    image->width = camera.pixelWidth();
    image->height = camera.pixelHeight();
    image->create();
    return *image;
}

RenderTexture& RenderSystem::screen(World& world) {
    m_screen.width = world.service<DeviceInfo>().screenWidth();
    m_screen.height = world.service<DeviceInfo>().screenHeight();
    return m_screen;
}

} // namespace engine
