#pragma once

#include <string>

namespace engine {

class AnimationController;

// What a state behaviour is told about the state it belongs to.
struct StateInfo {
    std::string name;
    // Time in the state over the clip length; the whole part counts the
    // passes played so far (a looping state goes past 1).
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of clip
    bool loop = false;
};

// Game code attached to one state of a graph. Each controller makes its own
// instance per state from the graph's factory, so a behaviour may keep
// per-character data.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void onStateEnter(AnimationController&, const StateInfo&) {}
    virtual void onStateUpdate(AnimationController&, const StateInfo&) {}
    virtual void onStateExit(AnimationController&, const StateInfo&) {}
};

} // namespace engine
