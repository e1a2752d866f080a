/*
 * Collects keyboard, mouse, touch and joystick input between frames and applies it at the start of
 * the next one, so that game code reads one steady state for the whole frame. The press, move and
 * touch functions only add to queues; beginFrame turns those into the state that the getters read.
 * Changes that would hide each other within one frame are spread over several, so a quick tap is
 * still seen as down and then up. Separate queued state records what will hold once the queues are
 * applied, and new events are checked against that. The static functions at the end forward to the
 * current world's system.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void InputSystem::beginFrame(World&) {
    applyButtons();
    applyTouches();

    const Vec2 previous = m_mousePosition;
    if (m_queuedMousePosition) m_mousePosition = *m_queuedMousePosition;
    m_queuedMousePosition.reset();
    // Without a queued move the position is unchanged and the delta is zero. Going from (10, 10)
    // to (14, 10) gives (4, 0) for one frame.
    m_mouseDelta = m_mousePosition - previous;
    m_scroll = m_queuedScroll;
    m_queuedScroll = 0.0f;

    // An unset value means no news, while an empty list is a real update that clears the names.
    if (m_queuedJoystickNames) m_joystickNames = std::move(*m_queuedJoystickNames);
    m_queuedJoystickNames.reset();
}

void InputSystem::applyButtons() {
    // down and up last a single frame; held carries over.
    for (ButtonState& state : m_buttons) state.down = state.up = false;
    std::array<bool, kSlotCount> changed{};
    std::vector<ButtonChange> later;
    for (const ButtonChange& change : m_buttonChanges) {
        auto index = static_cast<std::size_t>(change.slot);
        // Each slot takes one change per frame and the rest wait in order. Press, release, press
        // queued together become down in this frame, up in the next and down in the one after.
        if (changed[index]) {
            later.push_back(change);
            continue;
        }
        changed[index] = true;
        ButtonState& state = m_buttons[index];
        state.held = change.pressed;
        (change.pressed ? state.down : state.up) = true;
    }
    m_buttonChanges = std::move(later);
}

void InputSystem::applyTouches() {
    // An ended touch stays readable for the one frame in which it ended and is dropped here.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // Positions are matched to touches by index further down. That holds because from here on
    // touches are only appended, never removed.
    std::vector<Vec2> before;
    for (const Touch& t : m_touches) before.push_back(t.position);

    // A finger that began or ended this frame takes its next events next frame.
    std::set<int> settled;
    // For a down, move and up queued together, only the down applies now. The next frame takes
    // both others, since a move does not settle the finger.
    std::vector<TouchEvent> later;
    for (const TouchEvent& event : m_touchEvents) {
        if (settled.contains(event.fingerId)) {
            later.push_back(event);
            continue;
        }
        auto touch = std::find_if(m_touches.begin(), m_touches.end(),
                                  [&](const Touch& t) { return t.fingerId == event.fingerId; });
        switch (event.kind) {
        case TouchEventKind::Down:
            m_touches.push_back({event.fingerId, event.position, Vec2::zero(), TouchPhase::Began});
            settled.insert(event.fingerId);
            break;
        // Several moves in one frame collapse into the last position: from (0, 0) through (3, 0)
        // to (5, 0) the delta is (5, 0).
        case TouchEventKind::Move: touch->position = event.position; break;
        case TouchEventKind::Up:
            touch->phase = TouchPhase::Ended;
            settled.insert(event.fingerId);
            break;
        }
    }
    m_touchEvents = std::move(later);

    // Covers only the touches that were there before this frame's events. New ones lie beyond this
    // range and keep Began and a zero delta. An ended touch gets its last delta but keeps its
    // phase.
    for (std::size_t i = 0; i < before.size(); ++i) {
        Touch& t = m_touches[i];
        t.deltaPosition = t.position - before[i];
        if (t.phase != TouchPhase::Ended)
            t.phase = t.deltaPosition == Vec2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
    }
}

void InputSystem::queueButton(int slot, bool pressed) {
    auto index = static_cast<std::size_t>(slot);
    // Repeats (a press of a held key) are not changes.
    if (m_queuedHeld[index] == pressed) return;
    // This is the state after all queued changes, which m_buttons lags behind. Checked against
    // m_buttons, a release queued in the same frame as its press would look like a repeat and be
    // lost, leaving the key held.
    m_queuedHeld[index] = pressed;
    m_buttonChanges.push_back({slot, pressed});
}

void InputSystem::pressKey(Key key) { queueButton(static_cast<int>(key), true); }
void InputSystem::releaseKey(Key key) { queueButton(static_cast<int>(key), false); }

void InputSystem::pressMouse(int button) {
    // Mouse buttons share the slot array with the keys and come after them, so button 0 is slot
    // kKeyCount. Numbers outside the range are ignored.
    if (button >= 0 && button < kMouseButtonCount) queueButton(kKeyCount + button, true);
}

void InputSystem::releaseMouse(int button) {
    if (button >= 0 && button < kMouseButtonCount) queueButton(kKeyCount + button, false);
}

void InputSystem::moveMouse(Vec2 position) { m_queuedMousePosition = position; }
void InputSystem::moveMouseBy(Vec2 motion) {
    // Builds on a position already queued, so motions add up within a frame: from (10, 10),
    // motions of (2, 0) and (3, 0) lead to (15, 10).
    m_queuedMousePosition = m_queuedMousePosition.value_or(m_mousePosition) + motion;
}
// Summed until beginFrame takes the total and resets it.
void InputSystem::scroll(float amount) { m_queuedScroll += amount; }

// Events that contradict the queued state (a second down, a move of a lifted
// finger) are dropped, so applying the queue never meets them.
void InputSystem::touchDown(int fingerId, Vec2 position) {
    if (!m_queuedFingers.insert(fingerId).second) return;
    m_touchEvents.push_back({TouchEventKind::Down, fingerId, position});
}

void InputSystem::touchMove(int fingerId, Vec2 position) {
    if (!m_queuedFingers.contains(fingerId)) return;
    m_touchEvents.push_back({TouchEventKind::Move, fingerId, position});
}

void InputSystem::touchUp(int fingerId) {
    if (m_queuedFingers.erase(fingerId) == 0) return;
    // The zero position is only a filler: applyTouches does not read it for an up, and the touch
    // keeps its last position.
    m_touchEvents.push_back({TouchEventKind::Up, fingerId, Vec2::zero()});
}

void InputSystem::setJoystickNames(std::vector<std::string> names) { m_queuedJoystickNames = std::move(names); }

std::optional<Key> InputSystem::resolve(std::string_view name) {
    std::optional<Key> key = keyFromName(name);
    // A name is remembered once reported, so a script that polls a misspelled key every frame logs
    // a single error. The caller then reads the key as not pressed.
    if (!key && m_reportedNames.emplace(name).second) Log::error("Input: unknown key name '" + std::string(name) + "'");
    return key;
}

bool InputSystem::getKey(std::string_view name) {
    std::optional<Key> key = resolve(name);
    return key && getKey(*key);
}

bool InputSystem::getKeyDown(std::string_view name) {
    std::optional<Key> key = resolve(name);
    return key && getKeyDown(*key);
}

bool InputSystem::getKeyUp(std::string_view name) {
    std::optional<Key> key = resolve(name);
    return key && getKeyUp(*key);
}

bool InputSystem::getMouseButton(int button) const {
    // The range is tested before the index is formed, so an unknown button reads as not pressed.
    return button >= 0 && button < kMouseButtonCount && m_buttons[static_cast<std::size_t>(kKeyCount + button)].held;
}

bool InputSystem::getMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && m_buttons[static_cast<std::size_t>(kKeyCount + button)].down;
}

bool InputSystem::getMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && m_buttons[static_cast<std::size_t>(kKeyCount + button)].up;
}

// The reference points into the touch list, which beginFrame changes, so it should not be kept
// past the current frame.
const Touch& InputSystem::getTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input: touch index " + std::to_string(index) + " is out of range (" +
                                std::to_string(touchCount()) + " touches)");
    return m_touches[static_cast<std::size_t>(index)];
}

// Mouse buttons count too, as they live in the same array as the keys.
bool InputSystem::anyKey() const {
    return std::any_of(m_buttons.begin(), m_buttons.end(), [](const ButtonState& s) { return s.held; });
}

bool InputSystem::anyKeyDown() const {
    return std::any_of(m_buttons.begin(), m_buttons.end(), [](const ButtonState& s) { return s.down; });
}

namespace {

InputSystem& input() { return World::current().system<InputSystem>(); }

} // namespace

bool Input::getKey(Key key) { return input().getKey(key); }
bool Input::getKeyDown(Key key) { return input().getKeyDown(key); }
bool Input::getKeyUp(Key key) { return input().getKeyUp(key); }
bool Input::getKey(std::string_view name) { return input().getKey(name); }
bool Input::getKeyDown(std::string_view name) { return input().getKeyDown(name); }
bool Input::getKeyUp(std::string_view name) { return input().getKeyUp(name); }
bool Input::getMouseButton(int button) { return input().getMouseButton(button); }
bool Input::getMouseButtonDown(int button) { return input().getMouseButtonDown(button); }
bool Input::getMouseButtonUp(int button) { return input().getMouseButtonUp(button); }
Vec2 Input::mousePosition() { return input().mousePosition(); }
Vec2 Input::mouseDelta() { return input().mouseDelta(); }
float Input::mouseScroll() { return input().mouseScroll(); }
int Input::touchCount() { return input().touchCount(); }
// Returns a copy, which stays valid when the touch list changes in the next frame.
Touch Input::getTouch(int index) { return input().getTouch(index); }
std::vector<std::string> Input::joystickNames() { return input().joystickNames(); }
bool Input::anyKey() { return input().anyKey(); }
bool Input::anyKeyDown() { return input().anyKeyDown(); }

} // namespace engine
