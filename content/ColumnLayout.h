#pragma once

#include "engine/core/Component.h"

namespace content {

// Stacks the active child widgets of its object from the top down, centred,
// so that widgets made at run time (the language buttons) do not overlap.
class ColumnLayout : public engine::ComponentOf<ColumnLayout> {
public:
    float spacing = 8.0f;

    void onAfterFrame() override;
};

} // namespace content
