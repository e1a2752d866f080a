#pragma once

#include "engine/core/Component.h"

namespace veradell::game {

// A body that goes limp on Space: its bones' rigid bodies, kinematic from
// the start, are handed to the physics and its animation stops.
class RagdollScript : public engine::ComponentOf<RagdollScript> {
public:
    void onStart() override;
    void onFrame() override;

private:
    void setKinematic(bool value);
};

} // namespace veradell::game
