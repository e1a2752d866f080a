#pragma once

namespace veradell::game {

// The two inputs the character motor asks for.
struct PlayerInput {
    // The "Jump" button of the input registry went down this frame.
    static bool GetSprintInput();
    // The jump action went down this frame and no conversation is open. The
    // argument is not used.
    static bool GetJumpInput(bool action = false);
};

} // namespace veradell::game
