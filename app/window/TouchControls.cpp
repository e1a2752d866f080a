/*
 * Turns pointers on the screen into a stick value and four button states. layout places the
 * circles, pointerDown records in m_holds which control a pointer took, and the move and up calls
 * update or drop that record. The stick and button states are worked out from the holds whenever
 * asked, so feed reports whatever is held at that moment.
 */
#include "app/window/TouchControls.h"

#include "engine/input/VirtualDevice.h"

#include <algorithm>

namespace app {
namespace {

const char* letterOf(engine::ControlId control) {
    switch (control) {
    case engine::ControlId::Action1: return "A";
    case engine::ControlId::Action2: return "B";
    case engine::ControlId::Action3: return "X";
    default: return "Y";
    }
}

} // namespace

void TouchControls::layout(engine::Vec2 screenSize) {
    // Everything scales with the shorter side, so turning the screen keeps the sizes. At 1280 by
    // 720 the stick's radius is 100.8 and its centre is (144, 576).
    const float unit = std::min(screenSize.x, screenSize.y);
    const float margin = 0.06f * unit;

    const float stickRadius = 0.14f * unit;
    m_stickBase = {{margin + stickRadius, screenSize.y - margin - stickRadius}, stickRadius};
    m_stickReach = {m_stickBase.centre, stickRadius * 1.4f};

    // A diamond like a game pad's face buttons: Action1 at the bottom.
    const float radius = 0.06f * unit;
    const float spread = 2.0f * radius;
    // Leaves room for the outermost button, whose far edge then lies exactly one margin from the
    // screen's edge.
    const engine::Vec2 centre{screenSize.x - margin - spread - radius, screenSize.y - margin - spread - radius};
    const engine::ControlId controls[] = {engine::ControlId::Action1, engine::ControlId::Action2,
                                          engine::ControlId::Action3, engine::ControlId::Action4};
    const engine::Vec2 offsets[] = {{0.0f, spread}, {spread, 0.0f}, {-spread, 0.0f}, {0.0f, -spread}};
    // Rebuilds the buttons whole, so labels fall back to their letters and must be set again after
    // a layout.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i] = {controls[i], letterOf(controls[i]), {centre + offsets[i], radius}};
}

void TouchControls::setLabel(engine::ControlId control, const std::string& text) {
    for (Button& button : m_buttons)
        if (button.control == control) button.label = text.empty() ? letterOf(control) : text;
}

bool TouchControls::pointerDown(int pointer, engine::Vec2 point) {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].area.contains(point)) {
            m_holds[pointer] = {static_cast<int>(i), point};
            return true;
        }
    // Buttons are tried first, and the stick takes one pointer at a time; a second press on it is
    // refused.
    if (!stickHold() && m_stickReach.contains(point)) {
        m_holds[pointer] = {-1, point};
        return true;
    }
    return false;
}

bool TouchControls::pointerMove(int pointer, engine::Vec2 point) {
    auto it = m_holds.find(pointer);
    if (it == m_holds.end()) return false;
    // A button stays held when its pointer slides off it, as only the stick reads the point.
    it->second.point = point;
    return true;
}

bool TouchControls::pointerUp(int pointer) { return m_holds.erase(pointer) > 0; }

const TouchControls::Hold* TouchControls::stickHold() const {
    for (const auto& [pointer, hold] : m_holds)
        if (hold.button < 0) return &hold;
    return nullptr;
}

engine::Vec2 TouchControls::stick() const {
    const Hold* hold = stickHold();
    if (!hold) return engine::Vec2::zero();
    engine::Vec2 offset = (hold->point - m_stickBase.centre) / m_stickBase.radius;
    // Screen y grows downwards and the stick's upwards.
    offset.y = -offset.y;
    const float length = offset.length();
    // Limits the length, not each axis, so a pull to (1, 1) becomes about (0.71, 0.71) and keeps
    // its direction.
    return length > 1.0f ? offset / length : offset;
}

engine::Vec2 TouchControls::knobCentre() const {
    const engine::Vec2 value = stick();
    return m_stickBase.centre + engine::Vec2(value.x, -value.y) * m_stickBase.radius;
}

bool TouchControls::isPressed(engine::ControlId control) const {
    for (const auto& [pointer, hold] : m_holds)
        if (hold.button >= 0 && m_buttons[static_cast<std::size_t>(hold.button)].control == control) return true;
    return false;
}

void TouchControls::feed(engine::VirtualDevice& device, std::uint64_t tick, float deltaTime) const {
    device.updateLeftStickWithValue(stick(), tick, deltaTime);
    // Sends released buttons too, so that the device hears of the release.
    for (const Button& button : m_buttons) device.updateWithState(button.control, isPressed(button.control));
}

} // namespace app
