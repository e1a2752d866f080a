#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/render/RenderTexture.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
// What a camera leaves for its image effects besides its colours.
enum class DepthTextureMode { None, Depth };

// A view of the world. View space follows the world's left-handed axes: the
// camera at the origin looking down +z with +y up; scale is ignored.
//
// Screen points are pixels of the camera's image (its target texture, else
// the screen) with the origin at the bottom left and y up; z is the distance
// in front of the camera along its view direction (negative behind it, where
// x and y mean nothing). Viewport points are the same in 0..1 fractions.
class Camera : public ComponentOf<Camera> {
public:
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    std::uint32_t cullingMask = kEverything; // bit n draws layer n
    float depth = 0.0f;                      // lower draws first
    std::shared_ptr<RenderTexture> targetTexture;
    // Depth: effects read the scene's depth as "_CameraDepthTexture".
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // Width over height: as set, else from the image size.
    float aspect() const;
    void setAspect(float aspect) { m_aspect = aspect; }
    void resetAspect() { m_aspect.reset(); }
    int pixelWidth() const;
    int pixelHeight() const;

    // From the transform and the lens, unless set; a set matrix stays until reset.
    Mat4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const Mat4& matrix) { m_worldToCamera = matrix; }
    void resetWorldToCameraMatrix() { m_worldToCamera.reset(); }
    Mat4 projectionMatrix() const;
    void setProjectionMatrix(const Mat4& matrix) { m_projection = matrix; }
    void resetProjectionMatrix() { m_projection.reset(); }
    // The projection with its near plane moved onto clipPlane (view space,
    // (normal, d) with the kept side positive) and its far plane tilted to
    // keep the view's corners: nothing on the other side of the plane is
    // drawn, and depth keeps its precision.
    Mat4 calculateObliqueMatrix(const Vec4& clipPlane) const;
    Frustum frustum() const;

    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    // z is the distance in front of the camera.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    // From the near plane through the screen point (z ignored).
    Ray screenPointToRay(Vec3 screen) const;

    // Draws the camera once now, into its target texture (else the screen),
    // also when it is disabled: its draw hooks and image effects run at
    // once and the window draws the picture as the world stands now. Throws
    // std::invalid_argument for a target texture without pixels.
    void render();

    // The first enabled camera whose object is tagged "MainCamera", else the
    // first enabled camera; null when there is none.
    static Camera* main();
    // The camera whose draw hooks are running, else null.
    static Camera* current();

    void describe(FieldWriter& out) const override;
    void onCreate() override;
    void onDestroy() override;

private:
    std::optional<float> m_aspect;
    std::optional<Mat4> m_worldToCamera;
    std::optional<Mat4> m_projection;
};

} // namespace engine
