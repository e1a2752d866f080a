#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

// Pressed by the pointer, by submitting it while focused, or by click().
// onClick.binding is the scene's call; listeners come and go at run time.
class Button : public ComponentOf<Button, Selectable> {
public:
    UiEvent<> onClick;

    // Calls the binding, then the listeners. Does nothing (and returns false)
    // when the button is not interactable or not active and enabled.
    bool click();

    bool pointerClicked() override { return click(); }
};

} // namespace engine
