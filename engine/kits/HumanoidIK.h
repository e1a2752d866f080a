#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"

namespace engine {

// Applies what the animation controller's IK pass asked for to the bones,
// after the animation has posed them: the head turns towards the look-at
// position by the look-at weight, never more than maxHeadAngle from the
// body's forward, and each leg bends (knee forward) so the foot reaches its
// goal by the goal's position weight and takes the goal's tilt by its
// rotation weight. Goals the pass left unset leave their limbs alone.
// Put it on the controller's object.
class HumanoidIK : public ComponentOf<HumanoidIK> {
public:
    float maxHeadAngle = 60.0f; // degrees

    void onAfterFrame() override;

private:
    void lookAt(const AnimationController& anim);
    void reach(const AnimationController& anim, IKGoal goal, HumanBone upper, HumanBone lower);
};

} // namespace engine
