#pragma once

#include "engine/input/InputControl.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The controls every device has, whether or not it feeds them.
enum class ControlId {
    LeftStickX,
    LeftStickY,
    RightStickX,
    RightStickY,
    DPadX,
    DPadY,
    Action1,
    Action2,
    Action3,
    Action4,
    LeftBumper,
    RightBumper,
    LeftTrigger,
    RightTrigger,
    Start,
    Back,
};

inline constexpr int kControlCount = static_cast<int>(ControlId::Back) + 1;

// "Left Stick X", "DPad Y", "Action1", "Right Trigger", "Start", ...
std::string_view controlName(ControlId id);

// A game controller, the keyboard acting as one, or the on-screen controls,
// as the controller library sees it: the fixed set of controls, read the
// same way for every kind of device. The library calls update() each tick
// and then turns what was fed into the controls' values.
class InputDevice {
public:
    explicit InputDevice(std::string name);
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    const std::string& name() const { return m_name; }

    InputControl& control(ControlId id) { return m_controls[static_cast<std::size_t>(id)]; }
    const InputControl& control(ControlId id) const { return m_controls[static_cast<std::size_t>(id)]; }
    // By standard name (controlName) or by a name the device gives a control;
    // nullptr when there is none.
    virtual InputControl* findControl(std::string_view name);

    // The left stick, or the D-pad while the stick is idle.
    Vec2 direction() const;
    Vec2 rightStick() const;
    InputControl& action1() { return control(ControlId::Action1); }
    InputControl& action2() { return control(ControlId::Action2); }
    InputControl& action3() { return control(ControlId::Action3); }
    InputControl& action4() { return control(ControlId::Action4); }
    InputControl& rightTrigger() { return control(ControlId::RightTrigger); }
    void clearInputState();

    bool isAttached() const { return m_attached; }
    bool isTouchDevice() const { return m_touch; }
    bool isPlaceholder() const { return m_placeholder; }
    // The library tick in which the device last gave input; 0 for never.
    std::uint64_t updateTick() const { return m_updateTick; }

    // Called by the library each tick before it computes the control states;
    // a device fed from elsewhere leaves it empty.
    virtual void update(std::uint64_t tick, float deltaTime);

protected:
    void feed(ControlId id, float value) { control(id).feed(value); }

private:
    friend class ControllerSystem;

    // Idle: every control reads 0 this tick whatever was fed.
    void commit(std::uint64_t tick, bool idle);

    std::string m_name;
    std::vector<InputControl> m_controls;
    std::uint64_t m_updateTick = 0;
    bool m_attached = false;
    bool m_touch = false;
    bool m_placeholder = false;
};

} // namespace engine
