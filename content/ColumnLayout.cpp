/*
 * Each pass re-pins the active child widgets to the parent's top centre, every one lower by the
 * heights and spacing of those before it.
 */
#include "content/ColumnLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

void ColumnLayout::onAfterFrame() {
    float top = 0.0f;
    for (engine::Transform* child : transform().children()) {
        auto* rect = child->object().getComponent<engine::RectTransform>();
        // Skipped children take no room, so the column closes up.
        if (!rect || !child->object().activeSelf()) continue;
        rect->anchorMin = {0.5f, 1.0f};
        rect->anchorMax = {0.5f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->anchoredPosition = {0.0f, -top};
        top += rect->sizeDelta.y + spacing;
    }
}

} // namespace content
