#pragma once

#include "engine/input/Key.h"

#include <SDL.h>

#include <optional>

namespace app {

// The engine key a key of the keyboard's layout stands for, or nothing for
// keys the engine does not read. The keypad's Enter counts as Return.
std::optional<engine::Key> engineKey(SDL_Keycode key);

} // namespace app
