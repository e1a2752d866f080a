/*
 * Changes the switch's state and raises its event; the new state is stored first, so a listener
 * that calls isOn() already sees it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/FieldWriter.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == m_isOn) return;
    m_isOn = on;
    onValueChanged.invoke(world(), this, "onValueChanged", m_isOn);
}

bool Toggle::toggle() {
    if (!isInteractable()) return false;
    setIsOn(!m_isOn);
    return true;
}

void Toggle::describe(FieldWriter& out) const {
    Selectable::describe(out);
    out.boolean("isOn", m_isOn);
}

} // namespace engine
