#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch. The window shows the checkmark graphic only while on.
class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    // Raised with the new state, only when it changes.
    UiEvent<bool> onValueChanged;
    Ref<Graphic> checkmark;

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { m_isOn = on; }
    // The user's flip: does nothing (and returns false) when the toggle is
    // not interactable or not active and enabled.
    bool toggle();

    bool pointerClicked() override { return toggle(); }
    void describe(FieldWriter& out) const override;

private:
    bool m_isOn = true;
};

} // namespace engine
