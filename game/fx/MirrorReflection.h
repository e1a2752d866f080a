#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec4.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#include <cstdint>
#include <map>
#include <memory>

namespace veradell::game {

// Makes a flat object (a mirror, a polished floor) show a live reflection.
// Whenever a camera is about to draw the object, the scene is rendered once
// more from the mirrored viewpoint into a square texture, which the object's
// materials sample as "_ReflectionTex". The mirror plane passes through the
// object's position with the object's up direction as normal.
//
// While any mirror renders, the others (in its view) keep their last
// texture instead of rendering again. A render that fails part-way still
// lets go of that guard and of the lights and culling it changed.
class MirrorReflection : public engine::ComponentOf<MirrorReflection> {
public:
    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    std::uint32_t m_ReflectLayers = engine::Camera::kEverything;
    // One reflection camera per viewing camera, by the viewer's instance id.
    struct ReflectionCamera {
        engine::Ref<engine::Camera> viewer;
        engine::Ref<engine::Camera> camera;
    };
    std::map<std::uint64_t, ReflectionCamera> m_ReflectionCameras;
    std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    static bool s_InsideRendering;

    // Water is never reflected.
    static constexpr int kWaterLayer = 4;

    // The reflection across the plane (a, b, c, d): a·x + b·y + c·z + d = 0.
    static engine::Mat4 reflectionMatrix(const engine::Vec4& plane);

    void onBeforeCameraDraw(engine::Camera& camera) override;
    void onDisable() override;
    void describe(engine::FieldWriter& out) const override;

private:
    void makeTexture();
    engine::Camera& reflectionCameraFor(engine::Camera& viewer);
    void forgetGoneViewers();
    static void copyModes(const engine::Camera& from, engine::Camera& to);
    // The plane through the point with the normal, in the camera's view space.
    engine::Vec4 cameraSpacePlane(const engine::Camera& camera, engine::Vec3 point, engine::Vec3 normal,
                                  float sideSign) const;
    void render(engine::Camera& viewer);
};

} // namespace veradell::game
