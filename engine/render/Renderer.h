#pragma once

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of the components that draw something: the material slots, the
// shadow flags and whether any camera sees it. The RenderSystem tests its
// world bounds against every camera each frame.
class Renderer : public Component {
public:
    Renderer() = default;
    // The copy shares the original's materials, its own copies included, and
    // is not visible until the next visibility pass.
    Renderer(const Renderer& other);

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // Slot 0 as this renderer's own copy, made on first access and kept, so
    // changing it leaves the other users of the shared material alone. Null
    // when the slot is empty.
    std::shared_ptr<Material> material();
    // Every slot as this renderer's own copy.
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> sharedMaterial() const;
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    // Slot 0 (added when there is none).
    void setSharedMaterial(std::shared_ptr<Material> material);
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // World-space box around what it draws.
    virtual Bounds bounds() const = 0;
    // False when there is nothing to draw (no mesh); such a renderer is never visible.
    virtual bool hasGeometry() const = 0;
    // Seen by at least one camera in the last visibility pass.
    bool isVisible() const { return m_visible; }

    void onCreate() override;
    void onDestroy() override;

protected:
    // The box of a local-space box under a transform.
    static Bounds worldBounds(const Transform& space, const Bounds& local);
    static Bounds worldBounds(const Mat4& localToWorld, const Bounds& local);

private:
    friend class RenderSystem;

    std::shared_ptr<Material>& ownCopy(std::size_t slot);

    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<bool> m_ownCopy; // per slot: the material there was copied for this renderer
    bool m_visible = false;
};

} // namespace engine
