#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class World;

enum class InputActionKind {
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    Axis,
    TouchDown,
    TouchMove,
    TouchUp,
    MouseMove,
    Click,
    Move,
    Dump
};

// One line of an input script.
struct InputAction {
    double time = 0.0; // game seconds from the start of the run
    InputActionKind kind = InputActionKind::KeyDown;
    Key key = Key::A;         // key actions
    std::string name;         // button or axis name; the object path of a click or move; the dump's file
    float value = 0.0f;       // axis value
    int fingerId = 0;         // touch actions
    Vec2 position;            // touch down and move, screen pixels; the mouse's motion
    Vec3 place;               // move: the world position
    std::optional<float> yaw; // move: degrees about up, when given
    int line = 0;
};

struct InputScriptError {
    int line = 0;
    std::string message;
};

// Reads the scripted-input format, one action a line:
//   0.5 key down W            (key up W; SDL key names, "Left Shift")
//   1.0 button down Talk      (button up Talk)
//   1.0 axis Horizontal 0.5
//   2.0 touch down 0 640 360  (finger id, x, y; touch move; touch up takes only the id)
//   2.5 mouse move 40 -10     (the mouse's motion in pixels, y up)
//   3.0 click /Canvas/PanelPause/Button Save
//   4.0 move /Player 10 0 -5 90   (the last three numbers x y z, or four: x y z yaw)
//   5.0 dump out/at-five.json
// '#' starts a comment; in click, move and dump lines only a '#' after
// whitespace does, since paths and file names may hold one. Blank lines are
// allowed. The actions come back in file order; the first bad line is the
// error.
std::variant<std::vector<InputAction>, InputScriptError> parseInputScript(std::string_view text);

// Where the actions that are not input go. An action without its handler
// is logged as a warning. A touch handler sees each touch first (on-screen
// controls); a touch it does not take goes to the input system.
struct InputScriptHandlers {
    std::function<bool(const InputAction& touch)> touch;
    std::function<void(const std::string& path)> click;
    std::function<void(const InputAction& move)> move;
    std::function<void(const std::string& file)> dump;
    // Told of each key pressed, after the input system has it.
    std::function<void(Key key)> keyDown;
};

// Plays parsed actions into a world's input systems, in time order (actions
// at the same time in file order).
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<InputAction> actions);

    // Applies, once each, every action due at or before `now`. Keys, buttons
    // and touches then show in the next frame's input step; clicks, moves
    // and dumps go to the handlers.
    void apply(World& world, double now, const InputScriptHandlers& handlers);
    // The same with a click handler only.
    void apply(World& world, double now, const std::function<void(const std::string& path)>& click);
    bool finished() const { return m_next >= m_actions.size(); }

private:
    std::vector<InputAction> m_actions;
    std::size_t m_next = 0;
};

} // namespace engine
