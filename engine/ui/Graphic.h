#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Base of the widgets that draw something in a canvas. A raycast target
// takes pointer presses over its rectangle (and hides what lies beneath).
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

} // namespace engine
