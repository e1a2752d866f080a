/*
 * Keeps a value within its range and raises an event when it changes. Pointer positions become a
 * fraction of the rectangle's width, then a value, and go through setValue, as do changes of range
 * or rounding.
 */
#include "engine/ui/Slider.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

float Slider::clamped(float value) const {
    // The ends may come in either order: a range from 10 to 0 clamps to 0..10, while fractions
    // still run from 10 down.
    const float lo = std::fmin(m_min, m_max);
    const float hi = std::fmax(m_min, m_max);
    float v = math::clamp(value, lo, hi);
    if (m_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float value) {
    const float next = clamped(value);
    // Comparing after clamping means that dragging on past an end raises no further events.
    if (next == m_value) return;
    // Stored before the event, so listeners that read value() see the new one.
    m_value = next;
    onValueChanged.invoke(world(), this, "onValueChanged", m_value);
}

void Slider::setValueWithoutNotify(float value) { m_value = clamped(value); }

float Slider::normalizedValue() const { return math::inverseLerp(m_min, m_max, m_value); }

void Slider::setNormalizedValue(float fraction) { setValue(math::lerp(m_min, m_max, fraction)); }

void Slider::setMinValue(float value) {
    m_min = value;
    setValue(m_value);
}

void Slider::setMaxValue(float value) {
    m_max = value;
    setValue(m_value);
}

void Slider::setWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    setValue(m_value);
}

void Slider::setFromPoint(Vec2 screenPoint) {
    const auto* rect = getComponent<RectTransform>();
    const auto* ui = world().findSystem<UiSystem>();
    if (!rect || !ui) return;
    const UiRect area = rect->screenRect(ui->screenSize());
    if (area.width <= 0.0f) return;
    // A press 50 pixels into a 200-pixel slider gives 0.25.
    setNormalizedValue((screenPoint.x - area.x) / area.width);
}

void Slider::describe(FieldWriter& out) const {
    Selectable::describe(out);
    out.number("value", m_value);
    out.number("minValue", m_min);
    out.number("maxValue", m_max);
}

} // namespace engine
