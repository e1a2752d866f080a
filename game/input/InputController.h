#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputEvent.h"
#include "game/input/VirtualControllerGame.h"

#include <memory>

namespace engine {
class ControllerSystem;
}

namespace veradell::game {

// This frame's input from the controller library's active device: the two
// movement axes, and for four buttons whether they went down this frame.
// One exists per run; it survives scene loads and runs before the other
// per-frame components, so they all see this frame's values.
class InputController : public engine::ComponentOf<InputController> {
public:
    static constexpr int kExecutionOrder = -100;

    // Empty until the first input state is created.
    static const engine::Ref<InputController>& Instance() { return gameInstance; }
    static engine::Ref<InputController> gameInstance;

    // The keyboard device. Made on the first enable and attached to the
    // library while this component is enabled; a disable detaches it and the
    // next enable attaches the same device again.
    VirtualControllerGame* virtualDevice = nullptr;
    float verticalAxis = 0.0f;
    float horizontalAxis = 0.0f;
    bool action1 = false;      // jump
    bool action2 = false;      // pick up, drop, interact
    bool action3 = false;      // talk, take, sit, open, enter or leave
    bool RightTrigger = false; // attack

    InputController() = default;
    // A copy reads the same values but has no device of its own yet.
    InputController(const InputController& other);

    // Forgets held sticks and buttons, so that nothing carries over into
    // what comes next (a conversation, the end of a challenge).
    void Reset();
    static bool ButtonPressed(const engine::InputControl& control) { return control.wasPressed(); }

    void describe(engine::FieldWriter& out) const override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    engine::ControllerSystem* library() const;
    void attachVirtualDevice();

    // Holds the device while it is not attached; the library owns it otherwise.
    std::unique_ptr<VirtualControllerGame> m_detachedDevice;
    engine::EventToken m_setupHandler = 0;
};

} // namespace veradell::game
