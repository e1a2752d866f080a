/*
 * Checks that a text script turns into a list of timed input actions, or into one error with its
 * line number, and that a player feeds those actions to a world. Parsing and playing are tested
 * apart: the first tests compare fields of the parsed actions, the later ones apply them and read
 * the input state or the handler calls. A player is applied with the time of the frame before the
 * world is stepped, so its key, button, axis, touch and mouse actions show in that same frame.
 * Clicks, moves and dumps go to handlers given by the caller.
 */
#include "engine/input/InputScript.h"

#include "InputTestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// A parse error fails the test but does not stop it, and the caller gets an empty list. Callers
// that index into the result therefore assert its size first.
std::vector<InputAction> parseOk(std::string_view text) {
    auto result = parseInputScript(text);
    if (auto* error = std::get_if<InputScriptError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<std::vector<InputAction>>(result);
}

TEST(InputScript, aScriptWithEveryActionAndCommentsParsesInFileOrder) {
    // The times are deliberately out of order, as the parser must keep file order: 0.25 stays
    // behind 2.5. Fields may be split by tabs or spaces, and a carriage return at the end is
    // dropped.
    const std::vector<InputAction> actions = parseOk("# warm-up\n"
                                                     "\n"
                                                     "0.5 key down W            # walk\n"
                                                     "0.75\tkey up left shift\r\n"
                                                     "   \n"
                                                     "1.0 button down Slow Motion\n"
                                                     "1 button up Talk#released\n"
                                                     "1.0 axis Mouse X -0.25\n"
                                                     "2.0 touch down 0 640 360\n"
                                                     "2.5 touch move 0 650.5 300\n"
                                                     "0.25 touch up 0\n"
                                                     "3.0 click /Canvas/PanelPause/Button Save   # saves\n"
                                                     "3 click /Canvas/Item#2\n");
    ASSERT_EQ(actions.size(), 10u);

    EXPECT_EQ(actions[0].kind, InputActionKind::KeyDown);
    EXPECT_EQ(actions[0].key, Key::W);
    EXPECT_DOUBLE_EQ(actions[0].time, 0.5);
    EXPECT_EQ(actions[0].line, 3);
    EXPECT_EQ(actions[1].kind, InputActionKind::KeyUp);
    EXPECT_EQ(actions[1].key, Key::LeftShift);
    EXPECT_EQ(actions[2].kind, InputActionKind::ButtonDown);
    EXPECT_EQ(actions[2].name, "Slow Motion");
    EXPECT_EQ(actions[3].kind, InputActionKind::ButtonUp);
    // In a button name the # starts a comment even without a space before it.
    EXPECT_EQ(actions[3].name, "Talk");
    EXPECT_EQ(actions[4].kind, InputActionKind::Axis);
    EXPECT_EQ(actions[4].name, "Mouse X");
    EXPECT_FLOAT_EQ(actions[4].value, -0.25f);
    EXPECT_EQ(actions[5].kind, InputActionKind::TouchDown);
    EXPECT_EQ(actions[5].fingerId, 0);
    EXPECT_EQ(actions[5].position, Vec2(640, 360));
    EXPECT_EQ(actions[6].kind, InputActionKind::TouchMove);
    EXPECT_EQ(actions[6].position, Vec2(650.5f, 300));
    EXPECT_EQ(actions[7].kind, InputActionKind::TouchUp);
    EXPECT_DOUBLE_EQ(actions[7].time, 0.25);
    EXPECT_EQ(actions[8].kind, InputActionKind::Click);
    EXPECT_EQ(actions[8].name, "/Canvas/PanelPause/Button Save");
    // In a path a # belongs to the name unless white space comes before it, so objects with such
    // names can be clicked.
    EXPECT_EQ(actions[9].name, "/Canvas/Item#2");
    EXPECT_EQ(actions[9].line, 13);

    EXPECT_TRUE(parseOk("").empty());
    EXPECT_TRUE(parseOk("# nothing\n\n").empty());
}

TEST(InputScript, aBadLineIsReportedWithItsNumberAndFault) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each message needs to be only a part of the reported one. When a known key name is followed
    // by more words, the extra ones are blamed: "Left Shift x" reports 'x', while "Foo" is an
    // unknown key. Numbers must use up their whole field, so "1s" and "2y" are refused, and "nan"
    // is refused although number parsers commonly accept it.
    const std::vector<Case> cases{
        {"1 jump W", "unknown action 'jump'"},
        {"1 key down Foo", "unknown key name 'Foo'"},
        {"1 key down", "key down needs a key name"},
        {"1 key", "key needs 'down' or 'up'"},
        {"1 key press W", "unknown key action 'press'"},
        {"1 key down W extra", "extra field 'extra'"},
        {"1 key down Left Shift x", "extra field 'x'"},
        {"abc key down W", "time 'abc' is not a number"},
        {"nan key down W", "time 'nan' is not a number"},
        {"1s key down W", "time '1s' is not a number"},
        {"-1 key down W", "time -1 is negative"},
        {"1", "missing action after the time"},
        {"1 # a comment only", "missing action after the time"},
        {"1 button", "button needs 'down' or 'up'"},
        {"1 button down", "button down needs a button name"},
        {"1 axis Horizontal", "axis needs a name and a value"},
        {"1 axis Horizontal fast", "axis value 'fast' is not a number"},
        {"1 touch", "touch needs 'down', 'move' or 'up'"},
        {"1 touch tap 0", "unknown touch action 'tap'"},
        {"1 touch down 0 640", "touch down needs a finger id, x and y"},
        {"1 touch move 0 640 360 7", "extra field '7'"},
        {"1 touch up", "touch up needs a finger id"},
        {"1 touch up 0 5", "extra field '5'"},
        {"1 touch down a 1 2", "finger id 'a' is not a non-negative integer"},
        {"1 touch down -1 1 2", "finger id '-1' is not a non-negative integer"},
        {"1 touch down 0 x 2", "x 'x' is not a number"},
        {"1 touch move 0 1 2y", "y '2y' is not a number"},
        {"1 mouse", "mouse needs 'move' and the motion in x and y"},
        {"1 mouse click 1 2", "mouse needs 'move'"},
        {"1 mouse move 40", "mouse move needs the motion in x and y"},
        {"1 mouse move 40 1 2", "extra field '2'"},
        {"1 mouse move left 1", "x 'left' is not a number"},
        {"1 click", "click needs an absolute object path"},
        {"1 click Canvas/Button", "click needs an absolute object path"},
        {"1 click # no path", "click needs an absolute object path"},
        {"1 move /Player 1 2", "move needs an object path, x, y and z"},
        {"1 move 1 2 3", "move needs an object path, x, y and z"},
        {"1 move Player 1 2 3", "move needs an absolute object path"},
        {"1 move /Player 1 2 nan", "move needs an object path, x, y and z"},
        {"1 move", "move needs an object path, x, y and z"},
        {"1 dump", "dump needs a file name"},
        {"1 dump # later", "dump needs a file name"},
    };
    for (const Case& c : cases) {
        const std::string text = "0 key down W\n\n# comment\n" + std::string(c.line) + "\n1 key down nothing\n";
        auto result = parseInputScript(text);
        const auto* error = std::get_if<InputScriptError>(&result);
        ASSERT_NE(error, nullptr) << c.line;
        EXPECT_EQ(error->line, 4) << c.line;
        EXPECT_NE(error->message.find(c.message), std::string::npos) << c.line << " -> " << error->message;
    }
}

TEST(InputScript, movesTakeTheTrailingNumbersAsThePoseAndDumpsTheRestAsTheFile) {
    struct Case {
        const char* line;
        InputActionKind kind;
        const char* name;
        Vec3 place;
        std::optional<float> yaw;
    };
    // The path may hold spaces, so the numbers are taken from the end: three are the place and a
    // fourth is the yaw. In "/Row/Seat 2 0 1 5 45" the last four give place (0, 1, 5) and yaw 45,
    // which leaves "/Row/Seat 2" as the path.
    const std::vector<Case> cases{
        {"1 move /Player 1 2 3", InputActionKind::Move, "/Player", {1, 2, 3}, std::nullopt},
        {"1 move /Player 1 2 3 -90", InputActionKind::Move, "/Player", {1, 2, 3}, -90.0f},
        {"1 move /Canvas/Button Save 1 2.5 3 # there",
         InputActionKind::Move,
         "/Canvas/Button Save",
         {1, 2.5f, 3},
         std::nullopt},
        // Four numbers at most: a fifth belongs to the path.
        {"1 move /Row/Seat 2 0 1 5 45", InputActionKind::Move, "/Row/Seat 2", {0, 1, 5}, 45.0f},
        {"1 move /Item#2 0 0 0", InputActionKind::Move, "/Item#2", {0, 0, 0}, std::nullopt},
        {"1 dump out/at one.json   # before the jump", InputActionKind::Dump, "out/at one.json", {}, std::nullopt},
        {"1 dump a#b.json", InputActionKind::Dump, "a#b.json", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<InputAction> actions = parseOk(c.line);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].kind, c.kind);
        EXPECT_EQ(actions[0].name, c.name);
        EXPECT_EQ(actions[0].place, c.place);
        // An absent yaw stays empty and is not turned into 0, so a handler can tell the two apart.
        EXPECT_EQ(actions[0].yaw, c.yaw);
    }
}

TEST(InputScript, movesAndDumpsGoToTheirHandlersAndWithoutOneAreLogged) {
    InputTestWorld tw;
    const std::vector<InputAction> actions = parseOk("0 move /A 1 2 3\n0 dump a.json\n");
    std::vector<std::string> seen;
    InputScriptHandlers handlers;
    handlers.move = [&](const InputAction& move) { seen.push_back("move " + move.name); };
    handlers.dump = [&](const std::string& file) { seen.push_back("dump " + file); };
    // A player applies an action only once, so this call and the one below each make a new player
    // from the same list.
    InputScriptPlayer(actions).apply(tw.world, 0.0, handlers);
    EXPECT_EQ(seen, (std::vector<std::string>{"move /A", "dump a.json"}));

    // Without handlers the actions are not errors that stop the run: each is logged with its
    // script line, so the log points to the place in the script.
    InputScriptPlayer(actions).apply(tw.world, 0.0, InputScriptHandlers{});
    EXPECT_TRUE(tw.world.log().contains("line 1: nothing handles the move of '/A'"));
    EXPECT_TRUE(tw.world.log().contains("line 2: nothing handles the dump to 'a.json'"));
}

TEST(InputScript, thePlayerAppliesEachActionOnceAtTheFirstFrameAtOrAfterItsTime) {
    // The step is a power of two, so multiplying it by the frame number is exact and actions due
    // on a frame's start are not missed by rounding. An action time t falls in the first frame at
    // or above t * 64: 0.1 gives 6.4 and so frame 7, 0.125 gives 8, and 0.25 gives 16.
    InputTestWorld t;
    // Frames start at multiples of 1/64 s; 0.1 falls between frames 6 and 7.
    InputScriptPlayer player(parseOk("0.25 key down W\n"
                                     "0.25 key up W\n"
                                     "0 button down Jump\n"
                                     "0.1 axis Horizontal -0.5\n"
                                     "0.1 touch down 2 5 5\n"
                                     "0.125 click /Canvas/A\n"
                                     "0.125 touch up 2\n"));
    std::vector<std::string> clicks;
    std::vector<int> clickFrames;
    // -1 means not seen, which no frame number can equal.
    int jumpFrame = -1, axisFrame = -1, touchFrame = -1, touchEndFrame = -1, wDownFrame = -1, wUpFrame = -1;
    for (int frame = 0; frame < 24; ++frame) {
        // A bare function is taken as the handler for clicks. It runs inside apply, so the click
        // is noted with the frame whose time was passed.
        player.apply(t.world, frame * static_cast<double>(InputTestWorld::kDelta), [&](const std::string& path) {
            clicks.push_back(path);
            clickFrames.push_back(frame);
        });
        // Comes after apply, since the step is what makes the fed input readable.
        t.step();
        if (VirtualInput::getButtonDown("Jump")) jumpFrame = frame;
        // An axis keeps its value, so only the first frame that shows it is kept. The other checks
        // look for changes that last one frame; if one came twice, the later frame would overwrite
        // the first and fail the test.
        if (axisFrame < 0 && VirtualInput::getAxisRaw("Horizontal") == -0.5f) axisFrame = frame;
        if (Input::touchCount() == 1 && Input::getTouch(0).phase == TouchPhase::Began) touchFrame = frame;
        if (Input::touchCount() == 1 && Input::getTouch(0).phase == TouchPhase::Ended) touchEndFrame = frame;
        if (Input::getKeyDown(Key::W)) wDownFrame = frame;
        if (Input::getKeyUp(Key::W)) wUpFrame = frame;
        // The last actions are due at 0.25 s, which is frame 16. The player is finished as soon as
        // they are applied there, although the key's release shows a frame later.
        EXPECT_EQ(player.finished(), frame >= 16) << frame;
    }
    EXPECT_EQ(jumpFrame, 0);
    EXPECT_EQ(axisFrame, 7);
    EXPECT_EQ(touchFrame, 7);
    EXPECT_EQ(touchEndFrame, 8);
    EXPECT_EQ(clicks, std::vector<std::string>{"/Canvas/A"});
    EXPECT_EQ(clickFrames, std::vector<int>{8});
    // Both W actions are fed in frame 16, but a key shows one change a frame, so the release waits
    // until frame 17.
    EXPECT_EQ(wDownFrame, 16);
    EXPECT_EQ(wUpFrame, 17); // same time, file order: the press first
    EXPECT_FALSE(Input::getKey(Key::W));
}

TEST(InputScript, mouseMotionAddsUpWithinAFrameAndMovesThePointerByIt) {
    const std::vector<InputAction> actions = parseOk("0 mouse move 40 -10\n"
                                                     "0 mouse move 2.5 4   # same frame\n");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].kind, InputActionKind::MouseMove);
    EXPECT_EQ(actions[0].position, Vec2(40, -10));

    InputTestWorld t;
    // Gives the pointer a known place. The step after it uses up this motion, so it does not mix
    // with the scripted one.
    t.input.moveMouse({100, 100});
    t.step();
    InputScriptPlayer player(actions);
    // No click handler is needed, as the script holds only mouse motion.
    player.apply(t.world, 0.0, nullptr);
    t.step();
    // The two motions add up to 40 + 2.5 = 42.5 and -10 + 4 = -6, which takes the pointer from
    // (100, 100) to (142.5, 94).
    EXPECT_EQ(t.input.mouseDelta(), Vec2(42.5f, -6));
    EXPECT_EQ(Input::mousePosition(), Vec2(142.5f, 94));
    // Nothing is fed before this step, so the motion returns to zero and does not repeat.
    t.step();
    EXPECT_EQ(t.input.mouseDelta(), Vec2(0, 0));
}

} // namespace
} // namespace veradell::test
