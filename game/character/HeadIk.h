#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace veradell::game {

// Turns the character's head towards lookAtObj while it is roughly in front
// (within about 81 degrees to either side, measured by turning Pivot to it),
// fading the look in and out over a few tenths of a second.
class HeadIk : public engine::ComponentOf<HeadIk> {
public:
    engine::Ref<engine::AnimationController> avatar;
    engine::Ref<engine::Transform> lookAtObj;
    engine::Ref<engine::SceneObject> Pivot;
    float lookAtWeight = 0.0f; // 0..1
    float headCorrection = 0.0f;

    void onFrame() override;
    void onAnimationIK(int layer) override;
    void describe(engine::FieldWriter& out) const override;
};

} // namespace veradell::game
