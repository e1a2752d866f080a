/*
 * Before the object is drawn, the current camera gets a partner camera whose view is mirrored
 * across the object's plane, and that partner renders the scene into a texture which is handed to
 * the object's materials. There is one partner per viewer but a single texture per mirror, so its
 * content belongs to the viewer that rendered last. A static flag shared by the mirrors blocks
 * nested renders. Disabling the component releases the texture and destroys the partners; the next
 * draw builds them again.
 */
#include "game/fx/MirrorReflection.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace veradell::game {

bool MirrorReflection::s_InsideRendering = false;

namespace {

// The flag is static and outlives a world, so a value left true would keep mirrors in the next one
// from rendering.
const engine::ResetOnNewWorld kReset([] { MirrorReflection::s_InsideRendering = false; });

constexpr const char* kReflectionProperty = "_ReflectionTex";

// Puts back what a reflection render changed, also when it fails part-way.
class RenderScope {
public:
    // The old light count is read in the initializer, before the body can set it to zero.
    explicit RenderScope(bool dropPixelLights) : m_oldPixelLights(engine::QualitySettings::pixelLightCount()) {
        MirrorReflection::s_InsideRendering = true;
        if (dropPixelLights) {
            engine::QualitySettings::setPixelLightCount(0);
            m_restoreLights = true;
        }
    }
    ~RenderScope() {
        // Needed when the render throws between its two culling calls; after a normal run it
        // changes nothing.
        engine::Graphics::setInvertCulling(false);
        if (m_restoreLights) engine::QualitySettings::setPixelLightCount(m_oldPixelLights);
        MirrorReflection::s_InsideRendering = false;
    }
    // A copy would run the destructor twice and lower the flag while the first scope is still
    // rendering.
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;

private:
    int m_oldPixelLights;
    bool m_restoreLights = false;
};

} // namespace

// The normal (a, b, c) must have unit length, or the result also scales. For the plane y = 2,
// given as (0, 1, 0, -2), the second row becomes (0, -1, 0, 4): a point at height 5 goes to -1,
// three below the plane instead of three above.
engine::Mat4 MirrorReflection::reflectionMatrix(const engine::Vec4& plane) {
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    engine::Mat4 r = engine::Mat4::identity();
    r(0, 0) = 1.0f - 2.0f * a * a;
    r(0, 1) = -2.0f * a * b;
    r(0, 2) = -2.0f * a * c;
    r(0, 3) = -2.0f * a * d;
    r(1, 0) = -2.0f * a * b;
    r(1, 1) = 1.0f - 2.0f * b * b;
    r(1, 2) = -2.0f * b * c;
    r(1, 3) = -2.0f * b * d;
    r(2, 0) = -2.0f * a * c;
    r(2, 1) = -2.0f * b * c;
    r(2, 2) = 1.0f - 2.0f * c * c;
    r(2, 3) = -2.0f * c * d;
    return r;
}

void MirrorReflection::onBeforeCameraDraw(engine::Camera&) {
    // The flag must be tested before a RenderScope exists, because the scope's destructor clears
    // it and would end the guard of the mirror already rendering.
    if (!isActiveAndEnabled() || s_InsideRendering) return;
    auto* renderer = getComponent<engine::Renderer>();
    if (!renderer || !renderer->isActiveAndEnabled() || !renderer->sharedMaterial()) return;
    engine::Camera* viewer = engine::Camera::current();
    if (!viewer) return;
    RenderScope scope(m_DisablePixelLights);
    render(*viewer);
    // Assigned after each render, since makeTexture() may have replaced the texture object.
    for (const std::shared_ptr<engine::Material>& material : renderer->materials())
        if (material && material->hasProperty(kReflectionProperty))
            material->setRenderTexture(kReflectionProperty, m_ReflectionTexture);
}

void MirrorReflection::render(engine::Camera& viewer) {
    if (!m_ReflectionTexture || m_TextureSize != m_OldReflectionTextureSize) makeTexture();
    engine::Camera& reflection = reflectionCameraFor(viewer);

    const engine::Vec3 pos = transform().position();
    const engine::Vec3 normal = transform().up();
    copyModes(viewer, reflection);

    // Shifts the plane along the normal by the clip offset. At height 2 with the normal pointing
    // up and an offset of 0.07, d is -2.07, which is the plane y = 2.07, the same one
    // cameraSpacePlane() uses.
    const float d = -engine::Vec3::dot(normal, pos) - m_ClipPlaneOffset;
    const engine::Mat4 reflect = reflectionMatrix({normal.x, normal.y, normal.z, d});
    const engine::Vec3 oldPosition = viewer.transform().position();
    const engine::Vec3 newPosition = reflect.multiplyPoint3x4(oldPosition);
    // The reflection sits on the right so that world points are mirrored first and then seen
    // through the viewer's own view.
    reflection.setWorldToCameraMatrix(viewer.worldToCameraMatrix() * reflect);

    // Reads the partner's view matrix, so it must follow the line that sets it. Using the mirror
    // plane as the near plane keeps objects behind the mirror out of the picture.
    const engine::Vec4 clipPlane = cameraSpacePlane(reflection, pos, normal, 1.0f);
    reflection.setProjectionMatrix(viewer.calculateObliqueMatrix(clipPlane));

    // Clears bit 4 of the mask, whatever m_ReflectLayers contains.
    reflection.cullingMask = m_ReflectLayers & ~(1u << kWaterLayer);
    reflection.targetTexture = m_ReflectionTexture;

    // Mirroring reverses the winding of triangles; without this the front faces would be culled
    // and the back faces drawn.
    engine::Graphics::setInvertCulling(true);
    engine::Transform& place = reflection.transform();
    place.setPosition(newPosition);
    const engine::Vec3 euler = viewer.transform().eulerAngles();
    place.setEulerAngles({0.0f, euler.y, euler.z});
    reflection.render();
    place.setPosition(oldPosition);
    engine::Graphics::setInvertCulling(false);
}

void MirrorReflection::makeTexture() {
    if (m_ReflectionTexture) m_ReflectionTexture->release();
    m_ReflectionTexture = std::make_shared<engine::RenderTexture>(m_TextureSize, m_TextureSize, 16,
                                                                  "__MirrorReflection" + std::to_string(instanceId()));
    m_ReflectionTexture->isPowerOfTwo = true;
    m_ReflectionTexture->create();
    // Remembering the size that was built stops render() from making a new texture on every draw.
    m_OldReflectionTextureSize = m_TextureSize;
}

engine::Camera& MirrorReflection::reflectionCameraFor(engine::Camera& viewer) {
    forgetGoneViewers();
    // Adds an empty entry for a new viewer, filled in below. The reference stays valid meanwhile
    // because std::map does not move its nodes.
    ReflectionCamera& entry = m_ReflectionCameras[viewer.instanceId()];
    if (entry.camera) return *entry.camera;
    engine::SceneObject& object = world().createObject("Mirror Refl Camera id" + std::to_string(instanceId()) +
                                                       " for " + std::to_string(viewer.instanceId()));
    object.transform().setPositionAndRotation(transform().position(), transform().rotation());
    auto& camera = object.addComponent<engine::Camera>();
    // It renders only when asked.
    camera.setEnabled(false);
    entry = {engine::Ref<engine::Camera>(viewer), engine::Ref<engine::Camera>(camera)};
    return camera;
}

// Drops entries whose viewing camera no longer exists, along with their partner cameras. The
// iterator advances either by hand or through erase(), never both, so no entry is skipped.
void MirrorReflection::forgetGoneViewers() {
    for (auto it = m_ReflectionCameras.begin(); it != m_ReflectionCameras.end();) {
        if (it->second.viewer) {
            ++it;
            continue;
        }
        if (it->second.camera) world().destroy(it->second.camera->object());
        it = m_ReflectionCameras.erase(it);
    }
}

// Repeated for every reflection render, so changes to the viewer's lens or background carry over.
// The culling mask and target are left out because render() sets its own.
void MirrorReflection::copyModes(const engine::Camera& from, engine::Camera& to) {
    to.clearFlags = from.clearFlags;
    to.backgroundColor = from.backgroundColor;
    to.farClip = from.farClip;
    to.nearClip = from.nearClip;
    to.orthographic = from.orthographic;
    to.fieldOfView = from.fieldOfView;
    to.setAspect(from.aspect());
    to.orthographicSize = from.orthographicSize;
}

// The plane is returned as (n, -p·n): a view-space point (0, 0, -5) with normal (0, 0, 1) gives
// (0, 0, 1, 5). A sideSign of -1 would turn the plane to face the other way.
engine::Vec4 MirrorReflection::cameraSpacePlane(const engine::Camera& camera, engine::Vec3 point, engine::Vec3 normal,
                                                float sideSign) const {
    const engine::Vec3 offsetPoint = point + normal * m_ClipPlaneOffset;
    const engine::Mat4 m = camera.worldToCameraMatrix();
    const engine::Vec3 cameraPoint = m.multiplyPoint3x4(offsetPoint);
    const engine::Vec3 cameraNormal = m.multiplyVector(normal).normalized() * sideSign;
    return {cameraNormal.x, cameraNormal.y, cameraNormal.z, -engine::Vec3::dot(cameraPoint, cameraNormal)};
}

void MirrorReflection::onDisable() {
    if (m_ReflectionTexture) m_ReflectionTexture->release();
    m_ReflectionTexture.reset();
    m_OldReflectionTextureSize = 0;
    for (auto& [id, entry] : m_ReflectionCameras)
        if (entry.camera) world().destroy(entry.camera->object());
    m_ReflectionCameras.clear();
}

void MirrorReflection::describe(engine::FieldWriter& out) const {
    out.integer("m_TextureSize", m_TextureSize);
    out.integer("m_OldReflectionTextureSize", m_OldReflectionTextureSize);
    out.integer("reflectionCameras", static_cast<int>(m_ReflectionCameras.size()));
    out.boolean("hasTexture", m_ReflectionTexture != nullptr);
}

} // namespace veradell::game
