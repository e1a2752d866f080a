#pragma once

namespace veradell::game {

// The interaction tap: F going down, or the "Talk" button let go. On a
// keyboard "Talk" follows the F key, so the release that ends a press of F
// is not a second tap.
bool interactTapped();
// The same, or the use button of a pad or of the touch controls (action3).
bool interactOrUseTapped();

} // namespace veradell::game
