#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationController.h"

#include <algorithm>

namespace engine {

void AnimationSystem::animate(World&, float delta) {
    // Controllers created during the pass start with the next frame.
    for (AnimationController* controller : m_controllers.items())
        if (controller->isActiveAndEnabled()) controller->advance(delta);
}

void AnimationSystem::add(AnimationController& controller) { m_controllers.add(controller); }

void AnimationSystem::remove(AnimationController& controller) { m_controllers.remove(controller); }

std::vector<AnimationController*> AnimationSystem::controllers() const { return m_controllers.items(); }

} // namespace engine
