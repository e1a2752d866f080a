#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace veradell::game {

class StairDismount;

// One part of a StairDismount body: an impact on something outside the body
// faster than 4 m/s scores its speed, rounded, times 100.
class RagdollPartScript : public engine::ComponentOf<RagdollPartScript> {
public:
    engine::Ref<StairDismount> mainScript;

    // What an impact at this relative speed scores; 0 at 4 m/s or slower.
    static int pointsFor(float speed);

    void onCollision(const engine::Contact& contact) override;
};

} // namespace veradell::game
