#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace veradell::game {

// A knock-about toy: E (or releasing "Attack") drops the body on this object
// as a ragdoll half a second later, and every part of it scores its hard
// impacts here.
class StairDismount : public engine::ComponentOf<StairDismount> {
public:
    int score = 0;

    void onStart() override;
    void onFrame() override;

private:
    engine::Routine dropAfterDelay();
};

} // namespace veradell::game
