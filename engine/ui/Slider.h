#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

// A value between minValue and maxValue, dragged left to right across the
// slider's rectangle. The value is always clamped (and whole when asked).
class Slider : public ComponentOf<Slider, Selectable> {
public:
    // Raised with the new value, only when the value changes.
    UiEvent<float> onValueChanged;

    float value() const { return m_value; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    // Changing the range or the rounding re-clamps the value, notifying when it moves.
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setMinValue(float value);
    void setMaxValue(float value);
    void setWholeNumbers(bool whole);

    void pointerPressed(Vec2 screenPoint) override { setFromPoint(screenPoint); }
    void pointerDragged(Vec2 screenPoint) override { setFromPoint(screenPoint); }
    void describe(FieldWriter& out) const override;

private:
    float clamped(float value) const;
    void setFromPoint(Vec2 screenPoint);

    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
};

} // namespace engine
