#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollView.h"

namespace veradell::game {

// Scrolls a horizontal scroll view on and on: each frame the normalised
// position grows by `speed`, and at `limit` it wraps round to -limit.
class HorizontalScroll : public engine::ComponentOf<HorizontalScroll> {
public:
    engine::Ref<engine::ScrollView> scrollRect;
    float speed = 0.0f; // normalised position per frame
    float limit = 1.5f;

    void onFrame() override;
};

} // namespace veradell::game
