#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"

#include <cstdint>

namespace veradell::game {

// Sets the feet on uneven walkable ground: each IK pass casts a ray down
// through each foot goal and puts the goal on ground tagged "Walkable",
// with the weights the animation's curves give. The layer mask should leave
// out the character's own ragdoll bones.
class IKFootPlacement : public engine::ComponentOf<IKFootPlacement> {
public:
    engine::Ref<engine::AnimationController> anim;
    std::uint32_t layerMask = engine::Layers::kDefaultRaycastLayers;
    float DistanceToGround = 0.0f;

    void onStart() override;
    void onFrame() override;
    void onAnimationIK(int layer) override;

private:
    void placeFoot(engine::IKGoal goal);
};

} // namespace veradell::game
