/*
 * Derives a widget's state on demand from its own flags and the UiSystem's press and focus, then
 * maps it to a tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

SelectionState Selectable::state() const {
    // The order of the checks is the priority: a disabled widget reports Disabled even while
    // pressed, and a pressed one that also has focus reports Pressed.
    if (!isInteractable()) return SelectionState::Disabled;
    const auto* ui = world().findSystem<UiSystem>();
    if (!ui) return SelectionState::Normal;
    if (ui->pressed() == this) return SelectionState::Pressed;
    if (ui->focus().currentSelection() == &object()) return SelectionState::Selected;
    return SelectionState::Normal;
}

Color Selectable::stateColor() const {
    switch (state()) {
    case SelectionState::Normal: return colors.normalColor;
    case SelectionState::Selected: return colors.selectedColor;
    case SelectionState::Pressed: return colors.pressedColor;
    case SelectionState::Disabled: return colors.disabledColor;
    }
    return colors.normalColor;
}

Graphic* Selectable::target() const {
    // An explicit target wins over the Graphic on this object.
    if (Graphic* graphic = targetGraphic.get()) return graphic;
    return getComponent<Graphic>();
}

void Selectable::describe(FieldWriter& out) const { out.boolean("interactable", interactable); }

} // namespace engine
