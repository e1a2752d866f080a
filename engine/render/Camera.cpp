#include "engine/render/Camera.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

namespace engine {

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width : world().service<DeviceInfo>().screenWidth();
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height : world().service<DeviceInfo>().screenHeight();
}

float Camera::aspect() const {
    if (m_aspect) return *m_aspect;
    const int height = pixelHeight();
    return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Mat4::rotate(t.rotation().inverse()) * Mat4::translate(-t.position());
}

Mat4 Camera::projectionMatrix() const {
    if (!orthographic) return Mat4::perspective(fieldOfView, aspect(), nearClip, farClip);
    const float halfWidth = orthographicSize * aspect();
    return Mat4::ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farClip);
}

Frustum Camera::frustum() const { return Frustum(projectionMatrix() * worldToCameraMatrix()); }

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec3 view = worldToCameraMatrix().multiplyPoint3x4(world);
    const Vec3 ndc = projectionMatrix().multiplyPoint(view);
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(fieldOfView * math::kDeg2Rad * 0.5f) * viewport.z;
    const float halfWidth = halfHeight * aspect();
    const Vec3 view((viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Ray Camera::screenPointToRay(Vec3 screen) const {
    const Vec3 viewport(screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
                        nearClip);
    const Vec3 origin = viewportToWorldPoint(viewport);
    if (orthographic) return Ray(origin, transform().forward());
    return Ray(origin, origin - transform().position());
}

Camera* Camera::main() {
    auto* render = World::current().findSystem<RenderSystem>();
    return render ? render->mainCamera() : nullptr;
}

Camera* Camera::current() {
    auto* render = World::current().findSystem<RenderSystem>();
    return render ? render->currentCamera() : nullptr;
}

void Camera::onCreate() {
    if (auto* render = world().findSystem<RenderSystem>()) render->registerCamera(*this);
}

void Camera::onDestroy() {
    if (auto* render = world().findSystem<RenderSystem>()) render->unregisterCamera(*this);
}

void Camera::describe(FieldWriter& out) const {
    out.boolean("enabled", enabled());
    out.boolean("isMain", main() == this);
    out.number("fieldOfView", fieldOfView);
    out.number("nearClip", nearClip);
    out.number("farClip", farClip);
    out.boolean("orthographic", orthographic);
}

} // namespace engine
