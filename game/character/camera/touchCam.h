#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace veradell::game {

// Turns its object by dragging the first finger across the screen: a full
// screen width turns it half a turn, a full height a quarter turn.
class touchCam : public engine::ComponentOf<touchCam> {
public:
    engine::Vec3 firstpoint;  // screen point where the touch began
    engine::Vec3 secondpoint; // screen point it has moved to
    float xAngle = 0.0f;      // degrees
    float yAngle = 0.0f;
    float xAngTemp = 0.0f; // the angles when the touch began
    float yAngTemp = 0.0f;

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;
};

} // namespace veradell::game
