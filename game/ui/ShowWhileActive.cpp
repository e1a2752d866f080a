/*
 * Copies one object's activity to another, calling setActive only on a difference.
 */
#include "game/ui/ShowWhileActive.h"

#include "engine/core/FieldWriter.h"

namespace veradell::game {

void ShowWhileActive::describe(engine::FieldWriter& out) const { out.boolean("shown", shown && shown->activeSelf()); }

// Applies the state at once instead of waiting for the first frame's end.
void ShowWhileActive::onStart() { onAfterFrame(); }

void ShowWhileActive::onAfterFrame() {
    if (!shown) return;
    const bool wanted = leader && leader->activeInHierarchy();
    if (shown->activeSelf() != wanted) shown->setActive(wanted);
}

} // namespace veradell::game
