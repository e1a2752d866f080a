/*
 * Keeps the material slots together with one flag per slot that tells whether the material there
 * was copied for this renderer. Reading through material() or materials() swaps a shared material
 * for a copy, while the setters store what they are given and clear the flag, so the next such
 * read copies again. Creation and destruction enter and remove the renderer in the world's
 * RenderSystem, if it has one.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <utility>

namespace engine {

// The flags start false, so material() on the new renderer makes a fresh copy instead of handing
// out the original's.
Renderer::Renderer(const Renderer& other)
    : Component(other), shadowCastingMode(other.shadowCastingMode), receiveShadows(other.receiveShadows),
      m_materials(other.m_materials), m_ownCopy(other.m_materials.size(), false) {}

std::shared_ptr<Material>& Renderer::ownCopy(std::size_t slot) {
    std::shared_ptr<Material>& material = m_materials[slot];
    if (material && !m_ownCopy[slot]) {
        auto copy = std::make_shared<Material>(*material);
        copy->name = material->name + " (Instance)";
        material = std::move(copy);
        m_ownCopy[slot] = true;
    }
    return material;
}

std::shared_ptr<Material> Renderer::material() { return m_materials.empty() ? nullptr : ownCopy(0); }

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < m_materials.size(); ++i) ownCopy(i);
    return m_materials;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials[0]; }

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
        m_ownCopy.push_back(false);
        return;
    }
    m_materials[0] = std::move(material);
    m_ownCopy[0] = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // Both vectors must keep the same length, since ownCopy() indexes them with one slot number.
    m_materials = std::move(materials);
    m_ownCopy.assign(m_materials.size(), false);
}

void Renderer::onCreate() {
    if (auto* render = world().findSystem<RenderSystem>()) render->registerRenderer(*this);
}

void Renderer::onDestroy() {
    if (auto* render = world().findSystem<RenderSystem>()) render->unregisterRenderer(*this);
}

Bounds Renderer::worldBounds(const Transform& space, const Bounds& local) {
    return worldBounds(space.localToWorldMatrix(), local);
}

// Absolute values keep negative matrix entries from shrinking the box. A quarter turn about z
// takes extents (1, 2, 3) to (2, 1, 3).
Bounds Renderer::worldBounds(const Mat4& m, const Bounds& local) {
    Vec3 extents;
    for (int row = 0; row < 3; ++row)
        extents[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                       std::fabs(m(row, 2)) * local.extents.z;
    return Bounds(m.multiplyPoint3x4(local.center), extents);
}

} // namespace engine
