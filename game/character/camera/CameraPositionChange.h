#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace veradell::game {

// Cycles its object through a list of fixed views, one step per press of Q.
class CameraPositionChange : public engine::ComponentOf<CameraPositionChange> {
public:
    std::vector<engine::Vec3> position; // world positions
    std::vector<engine::Vec3> rotation; // Euler angles, degrees
    int positionList = 0;               // the current view

    void describe(engine::FieldWriter& out) const override;
    void onStart() override;
    void onFrame() override;

private:
    void jumpToCurrent();
};

} // namespace veradell::game
