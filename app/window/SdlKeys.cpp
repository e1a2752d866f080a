/*
 * Translates SDL keycodes to engine keys, by offset for letters, digits and F1 to F12 and by a
 * switch for the rest.
 */
#include "app/window/SdlKeys.h"

namespace app {

std::optional<engine::Key> engineKey(SDL_Keycode key) {
    using engine::Key;
    // Needs Key's letters, digits and function keys each declared consecutively in SDL's order:
    // SDLK_c minus SDLK_a is 2, giving Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    // Keypad digits end here too, since their keycodes differ from SDLK_0 to SDLK_9.
    default: return std::nullopt;
    }
}

} // namespace app
