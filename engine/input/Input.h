#pragma once

#include "engine/core/System.h"
#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are screen pixels with the origin at the bottom left, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

inline constexpr int kMouseButtonCount = 5; // 0 left, 1 right, 2 middle, 3 and 4 side buttons

// The raw input of one frame. A backend (the scripted runner, the window)
// feeds events at any time; beginFrame turns the events gathered since the
// previous frame into the frame's state. Each key, mouse button and finger
// changes at most once a frame and later changes wait for the next frame, so
// a key pressed and released between two frames is down in one frame and up
// in the next.
class InputSystem : public System {
public:
    void beginFrame(World& world) override;

    void pressKey(Key key);
    void releaseKey(Key key);
    void pressMouse(int button);
    void releaseMouse(int button);
    void moveMouse(Vec2 position);
    // Moves the pointer by `motion` from where it is or is queued to be: the
    // motion a locked pointer reports.
    void moveMouseBy(Vec2 motion);
    void scroll(float amount);
    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId);
    void setJoystickNames(std::vector<std::string> names);

    bool getKey(Key key) const { return m_buttons[slot(key)].held; }
    bool getKeyDown(Key key) const { return m_buttons[slot(key)].down; }
    bool getKeyUp(Key key) const { return m_buttons[slot(key)].up; }
    // An unknown name is logged once as an error and reads false.
    bool getKey(std::string_view name);
    bool getKeyDown(std::string_view name);
    bool getKeyUp(std::string_view name);

    // Buttons outside 0..kMouseButtonCount-1 read false.
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return m_mousePosition; }
    Vec2 mouseDelta() const { return m_mouseDelta; }
    float mouseScroll() const { return m_scroll; }

    int touchCount() const { return static_cast<int>(m_touches.size()); }
    // Throws std::out_of_range outside 0..touchCount()-1.
    const Touch& getTouch(int index) const;
    const std::vector<Touch>& touches() const { return m_touches; }

    const std::vector<std::string>& joystickNames() const { return m_joystickNames; }

    // Any key or mouse button held / went down this frame.
    bool anyKey() const;
    bool anyKeyDown() const;

private:
    // Keys first, then mouse buttons.
    static constexpr int kSlotCount = kKeyCount + kMouseButtonCount;
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct ButtonChange {
        int slot;
        bool pressed;
    };
    enum class TouchEventKind { Down, Move, Up };
    struct TouchEvent {
        TouchEventKind kind;
        int fingerId;
        Vec2 position;
    };

    static std::size_t slot(Key key) { return static_cast<std::size_t>(key); }
    void queueButton(int slot, bool pressed);
    void applyButtons();
    void applyTouches();
    std::optional<Key> resolve(std::string_view name);

    std::array<ButtonState, kSlotCount> m_buttons{};
    // Where each button stands once every queued change is applied.
    std::array<bool, kSlotCount> m_queuedHeld{};
    std::vector<ButtonChange> m_buttonChanges;

    std::vector<Touch> m_touches;
    std::set<int> m_queuedFingers; // fingers down once every queued event is applied
    std::vector<TouchEvent> m_touchEvents;

    Vec2 m_mousePosition;
    Vec2 m_mouseDelta;
    std::optional<Vec2> m_queuedMousePosition;
    float m_scroll = 0.0f;
    float m_queuedScroll = 0.0f;

    std::vector<std::string> m_joystickNames;
    std::optional<std::vector<std::string>> m_queuedJoystickNames;

    std::set<std::string, std::less<>> m_reportedNames;
};

// Facade over the current world's InputSystem.
struct Input {
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseDelta();
    static float mouseScroll();
    static int touchCount();
    static Touch getTouch(int index);
    static std::vector<std::string> joystickNames();
    static bool anyKey();
    static bool anyKeyDown();
};

} // namespace engine
