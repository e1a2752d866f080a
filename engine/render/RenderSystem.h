#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/System.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Component;
class Light;
class Material;
class Renderer;
enum class CameraClearFlags;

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
    // One image effect's draw: source into destination through a copy of
    // the material as it was (a plain copy without one).
    struct Blit {
        std::shared_ptr<RenderTexture> source;
        std::shared_ptr<RenderTexture> destination;
        std::shared_ptr<const Material> material;
    };
    // One camera render as it was taken: what the camera saw from where, and
    // the image effects drawn after it. Views are in the order the window
    // draws them, so a render into a texture comes before the views that
    // show that texture.
    struct View {
        Ref<Camera> camera;
        std::vector<Ref<Renderer>> renderers;
        Mat4 worldToCamera;
        Mat4 projection;
        Vec3 eye;
        Vec3 forward;
        Vec3 right;
        Vec3 up;
        float fieldOfView = 60.0f;
        float aspect = 1.0f;
        bool orthographic = false;
        CameraClearFlags clearFlags{};
        Color backgroundColor;
        std::uint32_t cullingMask = 0;
        // Null: the screen.
        std::shared_ptr<RenderTexture> target;
        bool invertCulling = false;
        // Asked for by the camera's depth texture mode; the window keeps a
        // depth texture for every view that effects follow.
        bool depthTexture = false;
        // Taken by Camera::render: drawn without shadows, with at most this
        // many per-pixel lights; -1 for the frame's own views (no limit).
        bool onDemand = false;
        int pixelLightLimit = -1;
        // What the camera draws when effects follow; their first source.
        std::shared_ptr<RenderTexture> image;
        std::vector<Blit> effects;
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
    // Camera renders in draw order with the renderers each one sees, as of the last pass.
    const std::vector<View>& views() const { return m_views; }

    Camera* mainCamera() const;
    Camera* currentCamera() const;

    // Camera::render: one view of the camera as it stands, with its draw
    // hooks and effects. Inside the pass it comes before the view being made.
    // Throws std::logic_error for a camera whose render is under way.
    void renderNow(Camera& camera);
    void blit(RenderTexture& source, RenderTexture& destination, const Material* material);
    // The image that stands for the screen in blits.
    const RenderTexture* screenImage() const { return m_screen.get(); }
    bool invertCulling() const { return m_invertCulling; }
    void setInvertCulling(bool invert) { m_invertCulling = invert; }

    // Shaders by name: the built-in ones are known from the start.
    void registerShader(std::string_view name);
    bool knowsShader(std::string_view name) const { return m_shaders.contains(name); }
    bool isShaderSupported(std::string_view name) const { return !m_unsupported.contains(name); }
    void setShaderSupported(std::string_view name, bool supported);
    bool imageEffectsSupported() const { return m_imageEffects; }
    void setImageEffectsSupported(bool supported) { m_imageEffects = supported; }
    std::set<std::string, std::less<>>& globalKeywords() { return m_globalKeywords; }
    const std::set<std::string, std::less<>>& globalKeywords() const { return m_globalKeywords; }

    QualityState& quality() { return m_quality; }
    const QualityState& quality() const { return m_quality; }
    int sleepTimeout() const { return m_sleepTimeout; }
    void setSleepTimeout(int timeout) { m_sleepTimeout = timeout; }
    Resolution requestedResolution() const { return m_requestedResolution; }
    void setRequestedResolution(Resolution size) { m_requestedResolution = size; }

private:
    // The images one camera's effects are handed and chained through.
    struct CameraImages {
        std::shared_ptr<RenderTexture> image;
        std::shared_ptr<RenderTexture> chain[2];
    };

    void updateVisibility(std::vector<std::vector<Ref<Renderer>>>& seen);
    std::vector<Ref<Renderer>> seenBy(const Camera& camera) const;
    void renderCamera(World& world, Camera& camera, std::vector<Ref<Renderer>> seen, bool onDemand);
    View capture(Camera& camera, bool onDemand) const;
    void runBeforeDrawHooks(World& world, Camera& camera, const std::vector<Ref<Renderer>>& seen);
    void runEffects(World& world, Camera& camera, std::size_t viewIndex);
    CameraImages& imagesOf(const Camera& camera);
    std::shared_ptr<RenderTexture> screen(World& world);

    RefList<Camera> m_cameras;
    RefList<Light> m_lights;
    RefList<Renderer> m_renderers;
    std::vector<View> m_views;
    std::vector<View> m_early; // rendered on demand before this frame's pass
    bool m_inPass = false;
    std::vector<const Camera*> m_rendering; // Camera::render calls under way
    Ref<Camera> m_current;
    // The view whose after-render hooks run: where blits go.
    std::size_t m_blitView = 0;
    bool m_takingBlits = false;
    bool m_warnedBlit = false;
    // By camera id.
    std::unordered_map<std::uint64_t, CameraImages> m_images;
    std::shared_ptr<RenderTexture> m_screen;
    bool m_invertCulling = false;
    std::set<std::string, std::less<>> m_shaders;
    std::set<std::string, std::less<>> m_unsupported;
    std::set<std::string, std::less<>> m_globalKeywords;
    bool m_imageEffects = true;
    QualityState m_quality;
    int m_sleepTimeout = Screen::kSystemSetting;
    Resolution m_requestedResolution;
};

} // namespace engine
