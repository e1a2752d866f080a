#pragma once

#include "engine/core/System.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class InputMethod { Hardware, Touch };

// Named virtual buttons and axes that touch controls and scripts set and game
// code reads the same way on every platform. In hardware mode the standard
// names also follow the keyboard and mouse (read from the InputSystem, whose
// beginFrame must run first); in touch mode only the virtual values count.
//
// Setting a name that is not registered registers it. Reading a name that
// was never registered is logged once as an error; reading one that was
// unregistered reads 0 / false quietly.
class VirtualInputSystem : public System {
public:
    VirtualInputSystem();

    void beginFrame(World& world) override;

    void setActiveInputMethod(InputMethod method) { m_method = method; }
    InputMethod activeInputMethod() const { return m_method; }

    bool getButton(std::string_view name);
    bool getButtonDown(std::string_view name);
    bool getButtonUp(std::string_view name);
    // Like key presses, these take effect in the next frame's input step.
    void setButtonDown(std::string_view name);
    void setButtonUp(std::string_view name);
    bool buttonExists(std::string_view name) const { return m_buttons.contains(name); }
    void registerButton(std::string_view name);
    void unregisterButton(std::string_view name);

    // getAxis smooths the keyboard's part of an axis; getAxisRaw does not.
    float getAxis(std::string_view name);
    float getAxisRaw(std::string_view name);
    // Clamped to -1..1; takes effect at once and stays until set again.
    void setAxis(std::string_view name, float value);
    bool axisExists(std::string_view name) const { return m_axes.contains(name); }
    void registerAxis(std::string_view name);
    void unregisterAxis(std::string_view name);

    // The keyboard axes move towards their target at this rate (units a
    // second) and snap to 0 when the target reverses.
    static constexpr float kKeyAxisSpeed = 3.0f;
    // Mouse axes are the pointer's motion in pixels this frame times this.
    static constexpr float kMouseSensitivity = 0.1f;

private:
    struct Button {
        bool virtualHeld = false;
        bool queuedHeld = false; // once every queued press is applied
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct ButtonChange {
        std::string name;
        bool pressed;
    };
    struct Axis {
        float virtualValue = 0.0f;
        float hardware = 0.0f;
        float hardwareRaw = 0.0f;
    };

    void queueButton(std::string_view name, bool pressed);
    Button* findButton(std::string_view name);
    Axis* findAxis(std::string_view name);
    void markRegistered(std::string_view name);
    void reportUnknown(const char* kind, std::string_view name);

    InputMethod m_method = InputMethod::Hardware;
    std::map<std::string, Button, std::less<>> m_buttons;
    std::vector<ButtonChange> m_buttonChanges;
    std::map<std::string, Axis, std::less<>> m_axes;
    std::set<std::string, std::less<>> m_unregistered;
    std::set<std::string, std::less<>> m_reported;
};

// Facade over the current world's VirtualInputSystem.
struct VirtualInput {
    static void setActiveInputMethod(InputMethod method);
    static InputMethod activeInputMethod();
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    static void setButtonDown(std::string_view name);
    static void setButtonUp(std::string_view name);
    static bool buttonExists(std::string_view name);
    static void registerButton(std::string_view name);
    static void unregisterButton(std::string_view name);
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    static void setAxis(std::string_view name, float value);
    static bool axisExists(std::string_view name);
    static void registerAxis(std::string_view name);
    static void unregisterAxis(std::string_view name);
};

} // namespace engine
