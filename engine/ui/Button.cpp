/*
 * Turns a click into an onClick event while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke(world(), this, "onClick");
    return true;
}

} // namespace engine
