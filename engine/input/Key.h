#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The keyboard keys the engine reads.
// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Tab, Backspace,
    Up, Down, Left, Right,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::F12) + 1;

// SDL's key names: "W", "0", "Space", "Return", "Left Shift", "Left Ctrl", "Up", "F3".
std::string_view keyName(Key key);
// Matches keyName case-insensitively ("space", "left shift").
std::optional<Key> keyFromName(std::string_view name);

} // namespace engine
