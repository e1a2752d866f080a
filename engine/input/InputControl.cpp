/*
 * Fed values wait in their own fields until commit publishes them, so reads between two ticks
 * agree.
 */
#include "engine/input/InputControl.h"

namespace engine {

void InputControl::clear() {
    m_value = m_fed = m_pressFed = 0.0f;
    m_wasPressed = m_wasReleased = false;
    m_cleared = true;
}

void InputControl::feed(float value) {
    m_fed = value;
    if (value != 0.0f) m_pressFed = value;
}

bool InputControl::commit(bool idle) {
    float next = 0.0f;
    // Feeding 1 then 0 from rest commits 1; the next commit gives 0.
    if (!idle) next = (m_fed == 0.0f && m_value == 0.0f) ? m_pressFed : m_fed;
    m_pressFed = 0.0f;
    // After clear, a held input counts as already pressed.
    const bool wasPressedBefore = m_cleared ? next != 0.0f : isPressed();
    m_cleared = false;
    const bool changed = next != m_value;
    m_value = next;
    m_wasPressed = isPressed() && !wasPressedBefore;
    m_wasReleased = !isPressed() && wasPressedBefore;
    return changed && isPressed();
}

} // namespace engine
