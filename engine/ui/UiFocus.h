#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiSystem;

// Which widget has the keyboard and controller focus.
class UiFocus {
public:
    explicit UiFocus(UiSystem& ui) : m_ui(ui) {}

    // Raised with the object each time a different one is selected.
    UiEvent<SceneObject&> selected;

    SceneObject* firstSelected() const { return m_first.get(); }
    // Where focus goes when a move starts with nothing selected.
    void setFirstSelected(SceneObject* object) { m_first = object; }

    SceneObject* currentSelection() const { return m_current.get(); }
    // Selecting the selected object again raises nothing.
    void select(SceneObject& object);
    void clearSelection() { m_current = nullptr; }

    // Moves to the widget in that direction (y up: Vec2::up() goes to the one
    // above): the explicit neighbour when set, else the nearest interactable
    // one whose centre lies that way, favouring those straight ahead. With
    // nothing selected it selects firstSelected. False when nothing changes.
    bool moveFocus(Vec2 direction);
    // Clicks the focused button or flips the focused toggle.
    bool submit();

private:
    UiSystem& m_ui;
    Ref<SceneObject> m_first;
    Ref<SceneObject> m_current;
};

} // namespace engine
