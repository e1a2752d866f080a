#pragma once

#include "engine/core/RefList.h"
#include "engine/core/System.h"

#include <vector>

namespace engine {

class AnimationController;

// Advances every enabled controller on an active object once per frame, in
// the order they were created, by the scaled frame time.
class AnimationSystem : public System {
public:
    void animate(World& world, float delta) override;

    void add(AnimationController& controller);
    void remove(AnimationController& controller);
    std::vector<AnimationController*> controllers() const;

private:
    RefList<AnimationController> m_controllers;
};

} // namespace engine
