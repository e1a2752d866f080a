#pragma once

namespace veradell::game {

// The gender of a character model: the one the player chose, and the one
// each character motor carries.
enum class CharacterGenere { Girl = 0, Boy = 1 };

} // namespace veradell::game
