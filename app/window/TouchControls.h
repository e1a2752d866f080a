#pragma once

#include "engine/input/InputDevice.h"
#include "engine/math/Vec2.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace engine {
class VirtualDevice;
}

namespace app {

// The on-screen controls that feed the touch device: a stick at the lower
// left and four action buttons at the lower right, laid out for the screen.
// A pointer (a finger, or the mouse) that goes down on a control holds it
// until it lifts; the stick follows its pointer. Points are screen pixels,
// origin top-left, y down.
class TouchControls {
public:
    struct Circle {
        engine::Vec2 centre;
        float radius = 0.0f;
        bool contains(engine::Vec2 point) const { return (point - centre).sqrLength() <= radius * radius; }
    };
    struct Button {
        engine::ControlId control;
        std::string label;
        Circle area;
    };

    TouchControls() { layout({1280.0f, 720.0f}); }

    void layout(engine::Vec2 screenSize);
    // Shows `text` on the control's button (what the press does now), or
    // the button's letter when `text` is empty.
    void setLabel(engine::ControlId control, const std::string& text);

    // True when the pointer went down on a control, which now holds it.
    bool pointerDown(int pointer, engine::Vec2 point);
    // True when a control holds the pointer.
    bool pointerMove(int pointer, engine::Vec2 point);
    // True when a control held the pointer, which it now lets go.
    bool pointerUp(int pointer);
    bool holds(int pointer) const { return m_holds.contains(pointer); }
    void releaseAll() { m_holds.clear(); }

    // -1..1 on each axis, y up, before the device's dead zone.
    engine::Vec2 stick() const;
    bool isPressed(engine::ControlId control) const;

    const Circle& stickBase() const { return m_stickBase; }
    // Where the stick's knob is drawn.
    engine::Vec2 knobCentre() const;
    float knobRadius() const { return m_stickBase.radius * 0.45f; }
    const std::array<Button, 4>& buttons() const { return m_buttons; }

    // Gives the device the stick and the buttons as they are now.
    void feed(engine::VirtualDevice& device, std::uint64_t tick, float deltaTime) const;

private:
    struct Hold {
        int button = -1; // index into m_buttons; -1 holds the stick
        engine::Vec2 point;
    };

    const Hold* stickHold() const;

    Circle m_stickBase;
    Circle m_stickReach; // a press this close to the stick takes it
    std::array<Button, 4> m_buttons{};
    std::map<int, Hold> m_holds;
};

} // namespace app
