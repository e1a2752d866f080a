/*
 * Steps each registered controller that is active and enabled once per frame, and picks by
 * distance from the view point whether that step also poses its bones. The frame counter and the
 * controller's instance id together decide which frames those are. Skipped frames still advance
 * the controller.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {

std::uint64_t poseInterval(const AnimationController& controller, std::optional<Vec3> viewPoint) {
    if (!viewPoint) return 1;
    const float distance = Vec3::distance(controller.transform().position(), *viewPoint);
    // The farther limit is tested first, since a distance of 60 passes both.
    if (distance >= AnimationSystem::kQuarterRateDistance) return 4;
    if (distance >= AnimationSystem::kHalfRateDistance) return 2;
    return 1;
}

} // namespace

void AnimationSystem::animate(World& world, float delta) {
    const std::optional<Vec3> viewPoint = world.viewPoint();
    ++m_frame;
    // Controllers created during the pass start with the next frame.
    for (AnimationController* controller : m_controllers.items()) {
        if (!controller->isActiveAndEnabled()) continue;
        // The id shifts the frames: at interval 4, id 3 poses on frames 1, 5 and 9.
        const bool poseNow = (m_frame + controller->instanceId()) % poseInterval(*controller, viewPoint) == 0;
        controller->advance(delta, poseNow);
    }
}

void AnimationSystem::add(AnimationController& controller) { m_controllers.add(controller); }

void AnimationSystem::remove(AnimationController& controller) { m_controllers.remove(controller); }

std::vector<AnimationController*> AnimationSystem::controllers() const { return m_controllers.items(); }

} // namespace engine
