/*
 * Each enable registers this object as the interface's first selection, then moves the focus to
 * it.
 */
#include "game/input/UISystemSelector.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace veradell::game {

void UISystemSelector::onCreate() { setEnabled(true); }

void UISystemSelector::onEnable() {
    auto* ui = world().findSystem<engine::UiSystem>();
    if (!ui) return;
    engine::UiFocus& focus = ui->focus();
    // Read before the overwrite below; if this object was already registered, the current
    // selection is left alone.
    const bool wasOther = focus.firstSelected() != &object();
    focus.setFirstSelected(&object());
    if (!wasOther) {
        engine::Log::info("Is already selected", &object());
        return;
    }
    focus.clearSelection();
    focus.select(object());
}

} // namespace veradell::game
