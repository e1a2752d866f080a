#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/System.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Component;
class Light;
class Renderer;

// The cameras, lights and renderers of a world, and the visibility pass of
// every frame. Each enabled renderer is tested against each enabled camera's
// frustum and culling mask; a renderer whose visibility changed tells every
// component of its object (disabled ones too) through onBecameVisible or
// onBecameInvisible. Then, camera by camera in draw order, the enabled
// components on the objects of the renderers it sees get onBeforeCameraDraw
// and those on the camera's own object get onAfterCameraRender. Headless
// nothing is drawn; the window front end draws views() after this pass.
class RenderSystem : public System {
public:
    // What one camera sees in the last pass.
    struct View {
        Ref<Camera> camera;
        std::vector<Ref<Renderer>> renderers;
    };

    RenderSystem();

    void render(World& world) override;

    void registerCamera(Camera& camera);
    void unregisterCamera(Camera& camera);
    void registerLight(Light& light);
    void unregisterLight(Light& light);
    void registerRenderer(Renderer& renderer);
    void unregisterRenderer(Renderer& renderer);

    // Enabled ones only. Cameras by depth, then creation order.
    std::vector<Camera*> cameras() const;
    std::vector<Light*> lights() const;
    std::vector<Renderer*> renderers() const;
    // Cameras in draw order with the renderers each one sees, as of the last pass.
    const std::vector<View>& views() const { return m_views; }

    Camera* mainCamera() const;
    Camera* currentCamera() const;

    QualityState& quality() { return m_quality; }
    const QualityState& quality() const { return m_quality; }
    int sleepTimeout() const { return m_sleepTimeout; }
    void setSleepTimeout(int timeout) { m_sleepTimeout = timeout; }
    Resolution requestedResolution() const { return m_requestedResolution; }
    void setRequestedResolution(Resolution size) { m_requestedResolution = size; }

private:
    void updateVisibility();
    void runDrawHooks(World& world, Camera& camera, const std::vector<Ref<Renderer>>& seen);
    RenderTexture& imageOf(const Camera& camera);
    RenderTexture& screen(World& world);

    RefList<Camera> m_cameras;
    RefList<Light> m_lights;
    RefList<Renderer> m_renderers;
    std::vector<View> m_views;
    Ref<Camera> m_current;
    // What each camera draws before the after-render hooks see it, by camera id.
    std::unordered_map<std::uint64_t, std::unique_ptr<RenderTexture>> m_images;
    RenderTexture m_screen;
    QualityState m_quality;
    int m_sleepTimeout = Screen::kSystemSetting;
    Resolution m_requestedResolution;
};

} // namespace engine
