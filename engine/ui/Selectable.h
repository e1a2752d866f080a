#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SelectionState { Normal, Selected, Pressed, Disabled };

// The tints a selectable gives its target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color selectedColor{0.96f, 0.96f, 0.96f};
    Color pressedColor{0.78f, 0.78f, 0.78f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of the widgets the user can focus and operate. Focus moves between
// them with the UI focus; the pointer reaches them through their graphics.
class Selectable : public Component {
public:
    bool interactable = true;
    ColorBlock colors;
    // Tinted by the state; empty means the Graphic on this object.
    Ref<Graphic> targetGraphic;
    // Raised when the UI focus selects this widget.
    UiEvent<> onSelect;
    // Explicit neighbours for focus moves; an empty one leaves the choice to
    // the nearest widget in that direction.
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;

    // Interactable, and enabled on an active object.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState state() const;
    // The tint for the current state, which the window multiplies into the target's colour.
    Color stateColor() const;
    Graphic* target() const;

    // Pointer hooks the UI system calls on an interactable widget. A press
    // ends in a click when it is released over the same widget.
    virtual void pointerPressed(Vec2 /*screenPoint*/) {}
    virtual void pointerDragged(Vec2 /*screenPoint*/) {}
    // The press ended over the widget; true when that did something.
    virtual bool pointerClicked() { return false; }
    void describe(FieldWriter& out) const override;
};

} // namespace engine
