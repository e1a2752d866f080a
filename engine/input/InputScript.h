#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

#include <cstddef>
#include <functional>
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
    Click
};

// One line of an input script.
struct InputAction {
    double time = 0.0; // game seconds from the start of the run
    InputActionKind kind = InputActionKind::KeyDown;
    Key key = Key::A;   // key actions
    std::string name;   // button or axis name; the object path of a click
    float value = 0.0f; // axis value
    int fingerId = 0;   // touch actions
    Vec2 position;      // touch down and move, screen pixels; the mouse's motion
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
// '#' starts a comment; in a click line only a '#' after whitespace does,
// since the rest of the line is the path. Blank lines are allowed. The
// actions come back in file order; the first bad line is the error.
std::variant<std::vector<InputAction>, InputScriptError> parseInputScript(std::string_view text);

// Plays parsed actions into a world's input systems, in time order (actions
// at the same time in file order).
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<InputAction> actions);

    // Applies, once each, every action due at or before `now`. Keys, buttons
    // and touches then show in the next frame's input step; clicks go to `click`.
    void apply(World& world, double now, const std::function<void(const std::string& path)>& click);
    bool finished() const { return m_next >= m_actions.size(); }

private:
    std::vector<InputAction> m_actions;
    std::size_t m_next = 0;
};

} // namespace engine
