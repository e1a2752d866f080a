/*
 * Turns script text into timed actions and later plays them into a world. Parsing goes line by
 * line: parseLine reads the time, picks a reader by verb, and a LineError thrown on the way ends
 * the parse and is returned with its line number. The player sorts the actions by time once, and
 * apply then moves a cursor forward through them, sending each due action to an input system or a
 * handler. Fields are views into the script text while a line is read, so names are copied into
 * the actions.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

namespace engine {
namespace {

// Thrown while reading one line; becomes the script's error with its line number.
struct LineError {
    std::string message;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The fields are views into `text`, not copies. parseLine and readMove rely on this when they
// subtract data() pointers to get a field's offset in the line.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        // Trailing whitespace leaves start at the end of the text, and this check keeps it from
        // adding an empty field.
        if (i > start) fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

// Joins fields [from, to) with single spaces, so a name written with a tab or several blanks
// between its words comes out in one form.
std::string join(const std::vector<std::string_view>& fields, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += fields[i];
    }
    return out;
}

template <class T>
std::optional<T> number(std::string_view field) {
    T value{};
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it can't use, so "12px" parses as 12 with text left
    // over; comparing `end` rejects it. Values out of range for T fail through `error`.
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan". A NaN time would break the ordering that the
    // player's sort depends on.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

template <class T>
T requireNumber(std::string_view field, std::string_view what) {
    std::optional<T> value = number<T>(field);
    if (!value) throw LineError{std::string(what) + " '" + std::string(field) + "' is not a number"};
    return *value;
}

// `args` starts after the verb but includes the phase word, so "touch up 0" counts as two. Callers
// run this before they index the later arguments.
void requireCount(const std::vector<std::string_view>& args, std::size_t count, std::string_view usage) {
    if (args.size() < count) throw LineError{std::string(usage)};
    if (args.size() > count) throw LineError{"extra field '" + std::string(args[count]) + "'"};
}

// "down" or "up" from the first argument of a key or button line.
bool pressDirection(const std::vector<std::string_view>& args, std::string_view verb) {
    if (args.empty()) throw LineError{std::string(verb) + " needs 'down' or 'up' and a name"};
    if (args[0] == "down") return true;
    if (args[0] == "up") return false;
    throw LineError{"unknown " + std::string(verb) + " action '" + std::string(args[0]) + "' (expected down or up)"};
}

// Key names may have two words ("Left Shift"): the longest prefix that names a
// key is the key, anything after it an extra field.
Key keyArgument(const std::vector<std::string_view>& args) {
    if (args.size() < 2) throw LineError{"key " + std::string(args[0]) + " needs a key name"};
    // Two words are tried before one. In "key down W now", "W now" names no key, "W" does, and
    // "now" is reported as extra. The size check above makes sure at least one word is tried.
    for (std::size_t words = std::min<std::size_t>(2, args.size() - 1); words >= 1; --words) {
        if (std::optional<Key> key = keyFromName(join(args, 1, 1 + words))) {
            if (args.size() > 1 + words) throw LineError{"extra field '" + std::string(args[1 + words]) + "'"};
            return *key;
        }
    }
    throw LineError{"unknown key name '" + join(args, 1, args.size()) + "'"};
}

void readTouch(const std::vector<std::string_view>& args, InputAction& action) {
    if (args.empty()) throw LineError{"touch needs 'down', 'move' or 'up'"};
    const std::string_view phase = args[0];
    if (phase == "up") {
        action.kind = InputActionKind::TouchUp;
        requireCount(args, 2, "touch up needs a finger id");
    } else if (phase == "down" || phase == "move") {
        action.kind = phase == "down" ? InputActionKind::TouchDown : InputActionKind::TouchMove;
        requireCount(args, 4, "touch " + std::string(phase) + " needs a finger id, x and y");
        action.position = {requireNumber<float>(args[2], "x"), requireNumber<float>(args[3], "y")};
    } else {
        throw LineError{"unknown touch action '" + std::string(phase) + "' (expected down, move or up)"};
    }
    std::optional<int> id = number<int>(args[1]);
    // Parsing as int already refuses "1.5", because ".5" is left over, but it accepts "-1", hence
    // the separate sign check.
    if (!id || *id < 0) throw LineError{"finger id '" + std::string(args[1]) + "' is not a non-negative integer"};
    action.fingerId = *id;
}

// The motion is stored in `position`, which the player passes to moveMouseBy as an offset rather
// than a place on the screen.
void readMouse(const std::vector<std::string_view>& args, InputAction& action) {
    if (args.empty() || args[0] != "move") throw LineError{"mouse needs 'move' and the motion in x and y"};
    requireCount(args, 3, "mouse move needs the motion in x and y");
    action.kind = InputActionKind::MouseMove;
    action.position = {requireNumber<float>(args[1], "x"), requireNumber<float>(args[2], "y")};
}

// The text up to a '#' that follows whitespace, trimmed.
std::string_view withoutComment(std::string_view rest) {
    // A '#' inside a word is kept: "/Canvas/Item#2 # note" gives "/Canvas/Item#2".
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (rest[i] == '#' && (i == 0 || isSpace(rest[i - 1]))) {
            rest = rest.substr(0, i);
            break;
        }
    return trim(rest);
}

// Checks only the leading slash. Whether such an object exists is left to the handler that gets
// the path.
std::string objectPath(std::string_view text, std::string_view verb) {
    if (text.empty() || text.front() != '/')
        throw LineError{std::string(verb) + " needs an absolute object path (starting with '/')"};
    return std::string(text);
}

// "PATH x y z [yaw]": the trailing numbers, four at most, are the pose, so
// the path may hold spaces.
void readMove(std::string_view rest, InputAction& action) {
    const std::vector<std::string_view> fields = split(rest);
    // Counted from the end of the line: "/Player 10 0 -5" stops at 3 because "/Player" is no
    // number. A path that ends in a number needs its yaw written out: "/Room 2 1 0 3 90" gives the
    // path "/Room 2", whereas without the 90 the 2 would be read as x.
    std::size_t numbers = 0;
    while (numbers < 4 && numbers < fields.size() && number<float>(fields[fields.size() - 1 - numbers])) ++numbers;
    // If every field is a number, no path is left. Past this check `first` is at least 1, so
    // fields[first - 1] exists.
    if (numbers < 3 || numbers == fields.size())
        throw LineError{"move needs an object path, x, y and z, and may end with a yaw"};
    const std::size_t first = fields.size() - numbers;
    // The end of the path's last field as an offset in `rest`. Cutting the original text there
    // keeps the spacing inside the path, which joining the fields would collapse.
    const std::size_t pathEnd =
        static_cast<std::size_t>(fields[first - 1].data() - rest.data()) + fields[first - 1].size();
    action.name = objectPath(rest.substr(0, pathEnd), "move");
    // These fields were parsed by the count above, so the optionals hold values.
    action.place = {*number<float>(fields[first]), *number<float>(fields[first + 1]),
                    *number<float>(fields[first + 2])};
    // With three numbers yaw stays empty, which lets a handler tell "no yaw given" from a yaw of
    // 0.
    if (numbers == 4) action.yaw = *number<float>(fields[first + 3]);
}

// The actions whose last argument runs to the end of the line.
void readRestOfLine(std::string_view verb, std::string_view rest, InputAction& action) {
    if (verb == "click") {
        action.kind = InputActionKind::Click;
        action.name = objectPath(rest, "click");
    } else if (verb == "move") {
        action.kind = InputActionKind::Move;
        readMove(rest, action);
    } else {
        // parseLine passes only click, move and dump, so the verb left here is dump.
        action.kind = InputActionKind::Dump;
        if (rest.empty()) throw LineError{"dump needs a file name"};
        action.name = std::string(rest);
    }
}

// Reads one line that is neither blank nor only a comment.
InputAction parseLine(std::string_view line) {
    std::vector<std::string_view> head = split(line);
    InputAction action;
    // head[0] exists because parseInputScript skips blank lines before calling.
    const std::string_view timeField = head[0];
    // Cutting at '#' makes a line holding just "2.0#note" read as time 2, so the error it gets is
    // the missing action and not a bad number.
    std::optional<double> time = number<double>(timeField.substr(0, timeField.find('#')));
    if (!time) throw LineError{"time '" + std::string(timeField) + "' is not a number"};
    if (*time < 0.0) throw LineError{"time " + std::string(timeField) + " is negative"};
    action.time = *time;

    // These verbs must be picked out before the line is cut at its first '#', or a path such as
    // "/Item#2" would lose its end.
    if (head.size() > 1 && (head[1] == "click" || head[1] == "move" || head[1] == "dump")) {
        const std::size_t verbEnd = static_cast<std::size_t>(head[1].data() - line.data()) + head[1].size();
        readRestOfLine(head[1], withoutComment(line.substr(verbEnd)), action);
        return action;
    }

    // For the remaining verbs a '#' ends the line even inside a word: "key down W#x" reads as W.
    std::vector<std::string_view> fields = split(line.substr(0, line.find('#')));
    if (fields.size() < 2) throw LineError{"missing action after the time"};
    const std::string_view verb = fields[1];
    const std::vector<std::string_view> args(fields.begin() + 2, fields.end());
    if (verb == "key") {
        action.kind = pressDirection(args, verb) ? InputActionKind::KeyDown : InputActionKind::KeyUp;
        // pressDirection has to run first: it throws on empty args, and keyArgument reads args[0]
        // for its own error text.
        action.key = keyArgument(args);
    } else if (verb == "button") {
        action.kind = pressDirection(args, verb) ? InputActionKind::ButtonDown : InputActionKind::ButtonUp;
        if (args.size() < 2) throw LineError{"button " + std::string(args[0]) + " needs a button name"};
        action.name = join(args, 1, args.size());
    } else if (verb == "axis") {
        action.kind = InputActionKind::Axis;
        if (args.size() < 2) throw LineError{"axis needs a name and a value"};
        // The last field is the value and all before it the name, so "axis Left X 0.5" gives "Left
        // X" and 0.5.
        action.name = join(args, 0, args.size() - 1);
        action.value = requireNumber<float>(args.back(), "axis value");
    } else if (verb == "touch") {
        readTouch(args, action);
    } else if (verb == "mouse") {
        readMouse(args, action);
    } else {
        throw LineError{"unknown action '" + std::string(verb) +
                        "' (expected key, button, axis, touch, mouse, click, move or dump)"};
    }
    return action;
}

} // namespace

std::variant<std::vector<InputAction>, InputScriptError> parseInputScript(std::string_view text) {
    std::vector<InputAction> actions;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // On a last line without a newline `end` is npos, and substr then takes all that remains.
        // trim also drops the '\r' of Windows line ends.
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before the skip below, so blank and comment lines keep the numbers in step with
        // the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        try {
            InputAction action = parseLine(line);
            action.line = lineNumber;
            actions.push_back(std::move(action));
        } catch (const LineError& error) {
            // The actions read so far are dropped, so the caller gets either the whole script or
            // an error.
            return InputScriptError{lineNumber, error.message};
        }
    }
    return actions;
}

InputScriptPlayer::InputScriptPlayer(std::vector<InputAction> actions) : m_actions(std::move(actions)) {
    // An unstable sort could put a key's release before its press when both are at 1.0.
    std::stable_sort(m_actions.begin(), m_actions.end(),
                     [](const InputAction& a, const InputAction& b) { return a.time < b.time; });
}

// With only click set, moves and dumps are logged as unhandled and touches go straight to the
// input system.
void InputScriptPlayer::apply(World& world, double now, const std::function<void(const std::string& path)>& click) {
    InputScriptHandlers handlers;
    handlers.click = click;
    apply(world, now, handlers);
}

namespace {

// `verb` carries its preposition, as in "click on", so the message reads: nothing handles the
// click on '/Menu'.
void unhandled(World& world, const InputAction& action, std::string_view verb) {
    world.log().write(LogLevel::Warning, "Input script line " + std::to_string(action.line) + ": nothing handles the " +
                                             std::string(verb) + " '" + action.name + "'");
}

} // namespace

void InputScriptPlayer::apply(World& world, double now, const InputScriptHandlers& handlers) {
    // m_next persists between calls. With actions at 0.5, 1.0 and 2.0, a call at 1.2 plays the
    // first two and the next call resumes at the third. A smaller `now` later replays nothing.
    for (; m_next < m_actions.size() && m_actions[m_next].time <= now; ++m_next) {
        const InputAction& action = m_actions[m_next];
        switch (action.kind) {
        case InputActionKind::KeyDown:
            world.system<InputSystem>().pressKey(action.key);
            if (handlers.keyDown) handlers.keyDown(action.key);
            break;
        case InputActionKind::KeyUp: world.system<InputSystem>().releaseKey(action.key); break;
        case InputActionKind::ButtonDown: world.system<VirtualInputSystem>().setButtonDown(action.name); break;
        case InputActionKind::ButtonUp: world.system<VirtualInputSystem>().setButtonUp(action.name); break;
        case InputActionKind::Axis: world.system<VirtualInputSystem>().setAxis(action.name, action.value); break;
        case InputActionKind::TouchDown:
            // The handler is asked anew for each phase. One that takes a finger's down should take
            // its move and up as well, or the input system receives those without the down.
            if (!handlers.touch || !handlers.touch(action))
                world.system<InputSystem>().touchDown(action.fingerId, action.position);
            break;
        case InputActionKind::TouchMove:
            if (!handlers.touch || !handlers.touch(action))
                world.system<InputSystem>().touchMove(action.fingerId, action.position);
            break;
        case InputActionKind::TouchUp:
            if (!handlers.touch || !handlers.touch(action)) world.system<InputSystem>().touchUp(action.fingerId);
            break;
        case InputActionKind::MouseMove: world.system<InputSystem>().moveMouseBy(action.position); break;
        case InputActionKind::Click:
            // An action without a handler still counts as played, since the cursor moves on after
            // the warning.
            if (handlers.click)
                handlers.click(action.name);
            else
                unhandled(world, action, "click on");
            break;
        case InputActionKind::Move:
            if (handlers.move)
                handlers.move(action);
            else
                unhandled(world, action, "move of");
            break;
        case InputActionKind::Dump:
            if (handlers.dump)
                handlers.dump(action.name);
            else
                unhandled(world, action, "dump to");
            break;
        }
    }
}

} // namespace engine
