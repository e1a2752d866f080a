#pragma once

#include "engine/anim/StateBehaviour.h"

#include <optional>
#include <vector>

namespace veradell::game {

// On an idle state of the model's graph: once the idle clip has played
// through, fires one of the idle variations, chosen at random on entry.
class IdleStateBehaviour : public engine::StateBehaviour {
public:
    int nextIdleState = 0;                      // a trigger id
    std::optional<std::vector<int>> idleStates; // trigger ids, made on first entry

    void onStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void onStateUpdate(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void onStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace veradell::game
