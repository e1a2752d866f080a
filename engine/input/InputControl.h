#pragma once

#include <string>

namespace engine {

// One stick axis, trigger or button of an input device. Its device feeds it
// values at any time; at each of the library's ticks the latest value
// becomes the control's value and the press edges follow. A control is
// pressed while its value is not 0. A press fed and released again between
// two ticks still shows as pressed for one tick.
class InputControl {
public:
    explicit InputControl(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    float value() const { return m_value; }
    bool isPressed() const { return m_value != 0.0f; }
    bool wasPressed() const { return m_wasPressed; } // went down this tick
    bool wasReleased() const { return m_wasReleased; }

    // Reads idle until fed again; an input still held then does not count
    // as a new press.
    void clear();

private:
    friend class InputDevice;

    void feed(float value);
    // Returns whether the control gave input: a new non-zero value.
    bool commit(bool idle);

    std::string m_name;
    float m_value = 0.0f;
    float m_fed = 0.0f;
    float m_pressFed = 0.0f; // the last non-zero value fed since the previous tick
    bool m_wasPressed = false;
    bool m_wasReleased = false;
    bool m_cleared = false;
};

} // namespace engine
