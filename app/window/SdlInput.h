#pragma once

#include "app/window/TouchControls.h"
#include "engine/math/Vec2.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

namespace engine {
class ControllerSystem;
class InputSystem;
class UiSystem;
class World;
} // namespace engine

namespace app {

class GameControllerDevice;

// Hands SDL's events to the engine: keys, mouse and fingers to the input
// system (positions with the origin at the bottom left, y up), game
// controllers to the controller library as devices as they come and go,
// presses on widgets to the UI (the mouse's left button, and the first
// finger down), and the arrow keys, Return and the D-pad to the UI focus.
// While the pointer is locked (relative mouse mode) the mouse gives only its
// motion, and neither its presses nor the keys reach the UI.
// While the touch controls are on, a press that lands on them is theirs
// alone: it feeds the touch device and reaches neither the UI nor the touches.
class SdlInput {
public:
    SdlInput(engine::World& world, TouchControls& controls);

    void setWindowSize(engine::Vec2 size) { m_windowSize = size; }
    void handle(const SDL_Event& event);
    // Before each frame: lays the touch controls out for the window and
    // gives the touch device their state.
    void beforeFrame();

private:
    static constexpr int kMousePointer = -1;

    void handleKey(const SDL_KeyboardEvent& event);
    void handleMouseButton(const SDL_MouseButtonEvent& event);
    void handleMouseMotion(const SDL_MouseMotionEvent& event);
    void handleFinger(const SDL_TouchFingerEvent& event);
    void addController(int deviceIndex);
    void removeController(SDL_JoystickID instanceId);
    void handleControllerButton(const SDL_ControllerButtonEvent& event);
    void publishJoystickNames();
    bool touchControlsOn() const;
    engine::Vec2 yUp(engine::Vec2 point) const { return {point.x, m_windowSize.y - point.y}; }
    int fingerSlot(SDL_FingerID finger);

    engine::InputSystem& m_input;
    engine::ControllerSystem& m_controllers;
    engine::UiSystem& m_ui;
    TouchControls& m_controls;
    engine::Vec2 m_windowSize{1280.0f, 720.0f};
    std::vector<GameControllerDevice*> m_pads; // owned by the controller library
    std::map<SDL_FingerID, int> m_fingers;     // SDL's finger to the engine's finger id
    std::optional<SDL_FingerID> m_uiFinger;    // the finger pressing the UI
};

} // namespace app
