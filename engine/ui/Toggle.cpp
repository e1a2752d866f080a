#include "engine/ui/Toggle.h"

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

} // namespace engine
