#pragma once

#include "engine/core/RefList.h"
#include "engine/core/System.h"

#include <cstdint>
#include <vector>

namespace engine {

class AnimationController;

// Advances every enabled controller on an active object once per frame, in
// the order they were created, by the scaled frame time. Characters far from
// the world's view point have their bones posed less often: every second
// frame from kHalfRateDistance, every fourth from kQuarterRateDistance, each
// on frames of its own so the work is spread.
class AnimationSystem : public System {
public:
    static constexpr float kHalfRateDistance = 25.0f;
    static constexpr float kQuarterRateDistance = 50.0f;

    void animate(World& world, float delta) override;

    void add(AnimationController& controller);
    void remove(AnimationController& controller);
    std::vector<AnimationController*> controllers() const;

private:
    RefList<AnimationController> m_controllers;
    std::uint64_t m_frame = 0;
};

} // namespace engine
