/*
 * Stores the scroll fractions and turns them into the content's anchoredPosition.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"

#include <algorithm>

namespace engine {

void ScrollView::setHorizontalNormalizedPosition(float position) {
    m_horizontal = unrestricted ? position : math::clamp01(position);
    placeContent();
}

void ScrollView::setVerticalNormalizedPosition(float position) {
    m_vertical = unrestricted ? position : math::clamp01(position);
    placeContent();
}

void ScrollView::placeContent() {
    RectTransform* moved = content.get();
    const auto* view = getComponent<RectTransform>();
    // The setters have already stored the fraction, so it is kept even when there is nothing to
    // move yet.
    if (!moved || !view) return;
    // Content smaller than the view has nothing to spare and stays at offset 0.
    const float spareWidth = std::max(0.0f, moved->width() - view->width());
    const float spareHeight = std::max(0.0f, moved->height() - view->height());
    if (horizontal) moved->anchoredPosition.x = -spareWidth * m_horizontal;
    // With 300 units to spare, position 1 gives 0 and position 0 gives 300, raising the content to
    // show its bottom.
    if (vertical) moved->anchoredPosition.y = spareHeight * (1.0f - m_vertical);
}

} // namespace engine
