/*
 * Translates between Key values and their names through one table indexed by the enum's value, so
 * the table must keep the enum's order. Lookup by name scans that table and folds only ASCII
 * letters.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {

// In the order of the enum.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Tab", "Backspace",
    "Up", "Down", "Left", "Right",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

} // namespace

// The key must be one of the enumerators, because its value indexes the table directly.
std::string_view keyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

// "space" matches entry 36, after 26 letters and 10 digits, and so gives Key::Space. An unknown
// name gives nullopt.
std::optional<Key> keyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (equalsIgnoringCase(kNames[static_cast<std::size_t>(i)], name)) return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace engine
