/*
 * Rewrites one list's counter text and lock mark from the selector each frame.
 */
#include "game/ui/SelectorEntryLabel.h"

#include <string>

namespace veradell::game {

void SelectorEntryLabel::onFrame() {
    if (!selector) return;
    const int count = selector->entryCount(row);
    const int index = selector->entryIndex(row);
    if (counter) counter->text = std::to_string(index + 1) + " / " + std::to_string(count);
    // The last entry never counts as locked, since nothing follows it.
    const bool locked = index >= selector->lastUnlocked(row) && index + 1 < count;
    if (lockMark && lockMark->activeSelf() != locked) lockMark->setActive(locked);
}

} // namespace veradell::game
