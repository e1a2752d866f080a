#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationController.h"

#include <algorithm>

namespace engine {

void AnimationSystem::animate(World&, float delta) {
    std::erase_if(m_controllers, [](const Ref<AnimationController>& c) { return !c; });
    // Controllers created during the pass start with the next frame.
    const std::vector<Ref<AnimationController>> running = m_controllers;
    for (const auto& controller : running)
        if (controller && controller->isActiveAndEnabled()) controller->advance(delta);
}

void AnimationSystem::add(AnimationController& controller) {
    for (const auto& c : m_controllers)
        if (c == &controller) return;
    m_controllers.emplace_back(controller);
}

void AnimationSystem::remove(AnimationController& controller) {
    std::erase_if(m_controllers, [&](const Ref<AnimationController>& c) { return !c || c == &controller; });
}

std::vector<AnimationController*> AnimationSystem::controllers() const {
    std::vector<AnimationController*> out;
    for (const auto& c : m_controllers)
        if (AnimationController* controller = c.get()) out.push_back(controller);
    return out;
}

} // namespace engine
