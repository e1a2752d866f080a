/*
 * Advances the assigned view from the position it reports, so scrolling done elsewhere carries
 * over.
 */
#include "game/ui/HorizontalScroll.h"

namespace veradell::game {

void HorizontalScroll::onFrame() {
    if (!scrollRect) return;
    float position = scrollRect->horizontalNormalizedPosition() + speed;
    if (position >= limit) position = -limit;
    scrollRect->setHorizontalNormalizedPosition(position);
}

} // namespace veradell::game
