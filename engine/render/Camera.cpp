/*
 * Derives a camera's matrices from its transform and lens fields, and converts points between
 * world, viewport and screen with them. A matrix or aspect that was set takes precedence over the
 * derived one, and nothing derived is stored, so changes to the fields show at the next call.
 * Drawing and the choice of main and current camera belong to the render system, which the camera
 * joins in onCreate and leaves in onDestroy.
 */
#include "engine/render/Camera.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <stdexcept>
#include <string>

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
    // The casts matter: 1920 x 1080 gives 1.78, where integer division would give 1. An image
    // without height gives 1 instead of dividing by zero.
    return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    if (m_worldToCamera) return *m_worldToCamera;
    const Transform& t = transform();
    // Undoes the camera's placement in reverse order: the right-hand factor acts first, moving the
    // camera to the origin, and then the rotation is taken back.
    return Mat4::rotate(t.rotation().inverse()) * Mat4::translate(-t.position());
}

Mat4 Camera::projectionMatrix() const {
    if (m_projection) return *m_projection;
    if (!orthographic) return Mat4::perspective(fieldOfView, aspect(), nearClip, farClip);
    const float halfWidth = orthographicSize * aspect();
    return Mat4::ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farClip);
}

Mat4 Camera::calculateObliqueMatrix(const Vec4& clipPlane) const {
    Mat4 projection = projectionMatrix();
    const Mat4 inverse = projection.inverse();
    // The view's far corner on the plane's far side, in clip space then in view space.
    const Vec4 planeInClip = inverse.transpose() * clipPlane;
    const auto sign = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
    const Vec4 corner = inverse * Vec4(sign(planeInClip.x), sign(planeInClip.y), 1.0f, 1.0f);
    const float along = Vec4::dot(clipPlane, corner);
    // A plane through the corner would make the division below blow up, so the projection is
    // returned unchanged.
    if (std::fabs(along) < 1e-12f) return projection;
    const Vec4 lastRow = projection.getRow(3);
    // The scale is chosen so that the new depth row gives z = w at the corner, which puts it on
    // the far plane. Points on clipPlane have a zero dot product with it, leaving z = -w, the near
    // plane.
    const Vec4 scaled = clipPlane * (2.0f * Vec4::dot(lastRow, corner) / along);
    for (int col = 0; col < 4; ++col) projection(2, col) = scaled[col] - lastRow[col];
    return projection;
}

void Camera::render() {
    if (targetTexture && (targetTexture->width < 1 || targetTexture->height < 1))
        throw std::invalid_argument("Camera '" + object().name() + "' cannot render into '" + targetTexture->name +
                                    "' of " + std::to_string(targetTexture->width) + " x " +
                                    std::to_string(targetTexture->height) + " pixels");
    // In a world without a render system this does nothing.
    if (auto* render = world().findSystem<RenderSystem>()) render->renderNow(*this);
}

Frustum Camera::frustum() const { return Frustum(projectionMatrix() * worldToCameraMatrix()); }

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec3 view = worldToCameraMatrix().multiplyPoint3x4(world);
    const Vec3 ndc = projectionMatrix().multiplyPoint(view);
    // Maps -1..1 to 0..1, so an ndc x of 0 becomes 0.5. z comes from view space to stay a distance
    // rather than a depth value.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    // In perspective the half height grows with distance: 60 degrees at z = 10 gives tan(30) * 10,
    // about 5.77. An orthographic view has the same size at every distance.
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
    // Orthographic rays are parallel; perspective rays all spread from the camera's position, so
    // theirs runs from there through the near-plane point.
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
